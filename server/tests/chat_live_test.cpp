// The real orvane-devserver over loopback: HTTP requests and live WebSocket connections,
// checking that each chat event reaches every connection of the people concerned and
// nobody else.

// Boost.Asio 1.81 uses std::exchange without including <utility> itself.
#include <utility>

#include <sys/socket.h>

#include <map>
#include <memory>
#include <string>

#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <boost/beast/websocket.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/http_client.h"
#include "support/server_process.h"
#include "support/service_fixture.h"

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using nlohmann::json;
using orvane::server::testing::Reply;

// An empty token leaves the Authorization header out altogether, which the sign-in requests need
// because they run before any token exists.
Reply request(unsigned short port, http::verb method, const std::string& target,
              const std::string& token, const json& body = nullptr) {
    http::fields headers;
    if (!token.empty())
        headers.set(http::field::authorization, "Bearer " + token);
    return orvane::server::testing::http_call(port, method, target, body, headers);
}

// One live connection, reading with a deadline.
class LiveClient {
  public:
    // Connects and completes the WebSocket handshake before returning, so a test that holds a
    // LiveClient is already listening when it makes its next request. The overloads used here take
    // no error code, so a refused connection or handshake throws instead of leaving a half-open
    // client.
    LiveClient(unsigned short port, const std::string& token) : m_ws(m_io) {
        m_ws.next_layer().connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
        timeval timeout{5, 0};
        ::setsockopt(m_ws.next_layer().native_handle(), SOL_SOCKET, SO_RCVTIMEO, &timeout,
                     sizeof timeout);
        m_ws.handshake("127.0.0.1:" + std::to_string(port), "/ws/chat?token=" + token);
    }

    // The next event; fails the test when none comes within the deadline.
    json next() {
        // A read gathers one whole WebSocket message into a new buffer, so each call consumes
        // exactly one event and nothing from an earlier event is parsed again. Events not yet
        // asked for wait their turn, which lets a test make several changes first and then check
        // their order.
        beast::flat_buffer buffer;
        beast::error_code error;
        m_ws.read(buffer, error);
        if (error) {
            ADD_FAILURE() << "no live event: " << error.message();
            // Callers index the result straight away. On a null json value the non-const
            // operator[] creates an object with a null entry, so their comparisons fail as
            // ordinary expectations instead of throwing.
            return nullptr;
        }
        return json::parse(beast::buffers_to_string(buffer.data()));
    }

    // The close code once the server closes; any frame read first fails the test.
    websocket::close_code close_code() {
        beast::flat_buffer buffer;
        beast::error_code error;
        m_ws.read(buffer, error);
        // Beast reports the peer's close frame as error::closed and fills in the close reason. If
        // an event arrives first, the error is empty, this expectation fails and the text of that
        // event is printed.
        EXPECT_EQ(error, websocket::error::closed)
            << "received " << beast::buffers_to_string(buffer.data());
        // The stored reason keeps the code as a plain integer, so it is cast to the enum that
        // tests compare with.
        return static_cast<websocket::close_code>(m_ws.reason().code);
    }

  private:
    // Must stay declared before the stream. Members are built in this order and destroyed in
    // reverse, and the socket inside the stream needs a living io_context. Nothing runs the
    // context, because each operation here is a blocking call.
    net::io_context m_io;
    websocket::stream<tcp::socket> m_ws;
};

// Shares one server process, its data and the signed-in people among all tests of the suite. What
// one test creates is still there for the next, so tests look for particular names and ids or
// accept an existing conversation, and do not count on an empty server.
class ChatLive : public ::testing::Test {
  protected:
    // A fresh, seeded data folder for the suite's one server.
    static void SetUpTestSuite() {
        // The folder has to exist before the server starts on it and has to outlive it. Plain
        // pointers let the set-up and tear-down fix that order explicitly.
        s_folder = new orvane::server::testing::TempFolder();
        s_server = new orvane::server::testing::ServerProcess(s_folder->path(), {"--seed", "demo"});
        // Every name used with call() or connect() has to be in this list, because both look the
        // token up in the map filled here.
        for (const char* name : {"avery", "jordan", "priya", "leo", "mina"})
            sign_in(name);
    }

    static void TearDownTestSuite() {
        // The server goes first, since it works on the folder that is deleted next.
        delete s_server;
        s_server = nullptr;
        delete s_folder;
        s_folder = nullptr;
    }

    // Signs in through the one-time code that the log mailer writes to the outbox.
    static std::string new_token(const std::string& name) {
        // Each call makes a separate session and leaves s_tokens alone, so a test can end the
        // session it gets here without signing out the shared one. The checks are EXPECT because
        // googletest's ASSERT macros need a function that returns void.
        std::string email = name + "@orvane.test";
        EXPECT_EQ(
            request(port(), http::verb::post, "/auth/otp/request", "", {{"email", email}}).status,
            200);
        // The code can be read from the outbox only after the request above has been answered, so
        // these steps cannot be swapped.
        const std::string code = orvane::server::testing::outbox_code(s_folder->path(), email);
        Reply verified = request(port(), http::verb::post, "/auth/otp/verify", "",
                                 {{"email", email}, {"otp", code}});
        EXPECT_EQ(verified.status, 200);
        // A reply object without a token gives an empty string, and request() then sends no
        // Authorization header.
        return verified.json.value("token", "");
    }

    // Stores the token first, because the /auth/me request on the next line already uses it. The
    // id comes from the server, since member lists are sent as ids while the tests speak of people
    // by name.
    static void sign_in(const std::string& name) {
        s_tokens[name] = new_token(name);
        s_ids[name] = request(port(), http::verb::get, "/auth/me", s_tokens[name]).json["id"];
    }

    static unsigned short port() { return s_server->port(); }

    // at() throws for a name that was not signed in, where operator[] would quietly add an empty
    // token and turn a typing error into a puzzling refusal.
    Reply call(const std::string& as, http::verb method, const std::string& target,
               const json& body = nullptr) {
        return request(port(), method, target, s_tokens.at(as), body);
    }

    // Each call opens a further connection with the same token, which is how a test gives one
    // person two devices. The client is held by pointer because an io_context can be neither
    // copied nor moved, and so neither can LiveClient.
    std::unique_ptr<LiveClient> connect(const std::string& as) {
        return std::make_unique<LiveClient>(port(), s_tokens.at(as));
    }

    // The demo's company-wide group, which everyone with chat is in.
    std::string everyone_group() {
        // Searches the list as Priya sees it and matches by name, because the id is chosen by the
        // server. When nothing matches, the test is marked as failed and an empty id is returned.
        Reply list = call("priya", http::verb::get, "/api/chat/channels");
        for (const json& channel : list.json["data"])
            if (channel["name"] == "General")
                return channel["id"];
        ADD_FAILURE() << "no General group";
        return {};
    }

    static inline orvane::server::testing::TempFolder* s_folder = nullptr;
    static inline orvane::server::testing::ServerProcess* s_server = nullptr;
    static inline std::map<std::string, std::string> s_tokens;
    static inline std::map<std::string, std::string> s_ids;
};

// Priya has two connections, Leo one, and Mina one that must stay silent until she is added.
// Events are checked by position: next() returns the oldest unread one, so an extra, missing or
// misplaced event makes a later comparison fail.
TEST_F(ChatLive, EachEventReachesEveryConnectionOfTheMembersAndNobodyElse) {
    auto priya_desktop = connect("priya");
    auto priya_browser = connect("priya");
    auto leo = connect("leo");
    auto mina = connect("mina");

    // In these nested braces a list of key and value pairs becomes a json object, while the inner
    // braces around a lone id become an array of one. Priya does not list herself, yet both her
    // connections must hear of the new group.
    Reply created = call("priya", http::verb::post, "/api/chat/channels",
                         {{"type", "GROUP"}, {"name", "Live"}, {"memberIds", {s_ids["leo"]}}});
    // ASSERT stops the test here, because the following lines need the id from a successful reply.
    ASSERT_EQ(created.status, 201);
    std::string channel = created.json["data"]["id"];
    for (LiveClient* client : {priya_desktop.get(), priya_browser.get(), leo.get()}) {
        json event = client->next();
        EXPECT_EQ(event["type"], "channel_created");
        EXPECT_EQ(event["data"]["id"], channel);
    }

    Reply sent = call("leo", http::verb::post, "/api/chat/channels/" + channel + "/messages",
                      {{"body", "hi"}});
    ASSERT_EQ(sent.status, 201);
    std::string message = sent.json["data"]["id"];
    for (LiveClient* client : {priya_desktop.get(), priya_browser.get(), leo.get()}) {
        json event = client->next();
        EXPECT_EQ(event["type"], "message");
        EXPECT_EQ(event["data"]["id"], message);
        EXPECT_EQ(event["data"]["body"], "hi");
    }

    // Three changes are made before anything is read. The loop below then finds them on every
    // member connection in the order they were made: edit, delete, rename.
    ASSERT_EQ(
        call("leo", http::verb::patch, "/api/chat/messages/" + message, {{"body", "hello"}}).status,
        200);
    ASSERT_EQ(call("leo", http::verb::delete_, "/api/chat/messages/" + message).status, 200);
    ASSERT_EQ(
        call("priya", http::verb::patch, "/api/chat/channels/" + channel, {{"name", "Live 2"}})
            .status,
        200);
    for (LiveClient* client : {priya_desktop.get(), priya_browser.get(), leo.get()}) {
        json edited = client->next();
        EXPECT_EQ(edited["type"], "message_edited");
        EXPECT_EQ(edited["data"]["body"], "hello");
        // Compares the whole event, so a deletion may carry the message id and nothing more, in
        // particular not the deleted text.
        EXPECT_EQ(client->next(), (json{{"type", "message_deleted"}, {"data", {{"id", message}}}}));
        EXPECT_EQ(client->next()["type"], "channel_updated");
    }

    // The person being added is among the recipients, so Mina is in the loop below although she
    // was not a member when the request was sent.
    ASSERT_EQ(call("priya", http::verb::post, "/api/chat/channels/" + channel + "/members",
                   {{"userIds", {s_ids["mina"]}}})
                  .status,
              200);
    for (LiveClient* client : {priya_desktop.get(), priya_browser.get(), leo.get(), mina.get()})
        EXPECT_EQ(client->next()["type"], "members_updated");

    // Mina heard nothing before she joined: her first event was the one above. A last
    // message to everyone shows that no stray event is queued behind it for anybody.
    std::string general = everyone_group();
    ASSERT_EQ(call("mina", http::verb::post, "/api/chat/channels/" + general + "/messages",
                   {{"body", "bye"}})
                  .status,
              201);
    for (LiveClient* client : {priya_desktop.get(), priya_browser.get(), leo.get(), mina.get()}) {
        json event = client->next();
        EXPECT_EQ(event["type"], "message");
        EXPECT_EQ(event["data"]["body"], "bye");
    }
}

TEST_F(ChatLive, MessagesOfOthersConversationsStayWithThem) {
    auto avery = connect("avery");
    auto mina = connect("mina");
    // The demo data may already hold a conversation between these two. Creation then answers 200
    // and is expected to send no event, while a new conversation answers 201 and sends one.
    Reply direct = call("jordan", http::verb::post, "/api/chat/channels",
                        {{"type", "DIRECT"}, {"memberIds", {s_ids["avery"]}}});
    ASSERT_TRUE(direct.status == 200 || direct.status == 201);
    std::string channel = direct.json["data"]["id"];
    // The creation event must be read in just this case. Left unread, it would be taken for the
    // message below; awaited after a 200, it would swallow the message instead.
    if (direct.status == 201) {
        EXPECT_EQ(avery->next()["type"], "channel_created");
    }
    ASSERT_EQ(call("jordan", http::verb::post, "/api/chat/channels/" + channel + "/messages",
                   {{"body", "psst"}})
                  .status,
              201);
    EXPECT_EQ(avery->next()["data"]["body"], "psst");
    // Someone outside the conversation is told 404, as if it did not exist, and not 403. Reading
    // and writing must answer alike.
    EXPECT_EQ(call("mina", http::verb::get, "/api/chat/channels/" + channel + "/messages").status,
              404);
    EXPECT_EQ(call("mina", http::verb::post, "/api/chat/channels/" + channel + "/messages",
                   {{"body", "x"}})
                  .status,
              404);

    // Mina is in this group, so she has an event to receive. Had "psst" reached her, it would be
    // first in her queue and the comparison with "all" would fail, so no waiting for silence is
    // needed.
    std::string general = everyone_group();
    ASSERT_EQ(call("avery", http::verb::post, "/api/chat/channels/" + general + "/messages",
                   {{"body", "all"}})
                  .status,
              201);
    EXPECT_EQ(mina->next()["data"]["body"], "all");
    EXPECT_EQ(avery->next()["data"]["body"], "all");
}

TEST_F(ChatLive, SigningOutClosesTheLiveConnectionBeforeTheNextMessage) {
    // Uses a second session for Leo. Signing out of the shared one would also cut off other_device
    // and break later tests that use his stored token.
    const std::string session = new_token("leo");
    LiveClient signed_out(port(), session);
    auto other_device = connect("leo");
    ASSERT_EQ(request(port(), http::verb::post, "/auth/logout", session).status, 200);

    // Sent after the sign-out has been answered. Leo is still a recipient as a person, which the
    // other device proves by receiving the message, so only the ended session can account for the
    // first connection missing it.
    ASSERT_EQ(call("mina", http::verb::post, "/api/chat/channels/" + everyone_group() + "/messages",
                   {{"body", "after sign-out"}})
                  .status,
              201);
    EXPECT_EQ(other_device->next()["data"]["body"], "after sign-out");
    // close_code() reads a single frame, so the close has to be the next thing on this connection.
    // If the message had been delivered first, this would fail.
    EXPECT_EQ(signed_out.close_code(), websocket::close_code::policy_error);
}

TEST_F(ChatLive, DemoConversationsAreSeeded) {
    // Keyed by name, with every direct conversation under the one key "direct", since those have a
    // null name that cannot be converted to a string. The expected size of 3 therefore means
    // General, Product Team and at least one direct conversation.
    std::map<std::string, json> seeded;
    Reply list = call("priya", http::verb::get, "/api/chat/channels");
    // Picks out the seeded names because groups made by other tests, such as "Live 2", may be in
    // Priya's list too.
    for (const json& channel : list.json["data"])
        if (channel["name"] == "General" || channel["name"] == "Product Team" ||
            channel["type"] == "DIRECT")
            seeded[channel["name"].is_null() ? "direct" : std::string(channel["name"])] = channel;
    ASSERT_EQ(seeded.size(), 3u);
    for (const auto& [name, channel] : seeded)
        EXPECT_FALSE(channel["lastMessage"].is_null()) << name;
}

} // namespace
