// The real orvane-devserver over loopback: HTTP requests and live WebSocket connections,
// checking that each chat event reaches every connection of the people concerned and
// nobody else.

#include <utility>

#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast.hpp>
#include <boost/beast/websocket.hpp>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using nlohmann::json;

// Starts the server on a free port with a fresh, seeded data folder; stops it on exit.
class RunningServer {
  public:
    RunningServer() {
        m_folder =
            std::filesystem::temp_directory_path() /
            ("orvane-chat-live-" + std::to_string(::getpid()) + "-" + std::to_string(++s_count));
        int out[2];
        if (::pipe(out) != 0)
            throw std::runtime_error("pipe");
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            std::string data_dir = m_folder.string();
            ::execl(ORVANE_DEVSERVER_PATH, ORVANE_DEVSERVER_PATH, "--port", "0", "--data-dir",
                    data_dir.c_str(), "--seed", "demo", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(out[1]);
        std::unique_ptr<FILE, int (*)(FILE*)> lines(::fdopen(out[0], "r"), ::fclose);
        char line[4096];
        while (std::fgets(line, sizeof line, lines.get())) {
            std::string text(line);
            auto at = text.find("listening on http://");
            if (at == std::string::npos)
                continue;
            m_port = text.substr(text.rfind(':') + 1);
            while (!m_port.empty() && !std::isdigit(static_cast<unsigned char>(m_port.back())))
                m_port.pop_back();
            break;
        }
        if (m_port.empty())
            throw std::runtime_error("the server did not start");
        // Keep draining its output so the server never blocks on a full pipe.
        m_drain = std::thread([file = lines.release()] {
            char rest[4096];
            while (std::fgets(rest, sizeof rest, file)) {
            }
            std::fclose(file);
        });
    }

    ~RunningServer() {
        ::kill(m_pid, SIGTERM);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        if (m_drain.joinable())
            m_drain.join();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    const std::string& port() const { return m_port; }
    const std::filesystem::path& folder() const { return m_folder; }

  private:
    static inline int s_count = 0;
    std::filesystem::path m_folder;
    pid_t m_pid = -1;
    std::string m_port;
    std::thread m_drain;
};

struct HttpReply {
    int status = 0;
    json body;
};

HttpReply request(const std::string& port, http::verb method, const std::string& target,
                  const std::string& token, const json& body = nullptr) {
    net::io_context io;
    beast::tcp_stream stream(io);
    stream.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"),
                                 static_cast<unsigned short>(std::stoi(port))));
    http::request<http::string_body> req(method, target, 11);
    req.set(http::field::host, "127.0.0.1:" + port);
    if (!token.empty())
        req.set(http::field::authorization, "Bearer " + token);
    if (!body.is_null()) {
        req.set(http::field::content_type, "application/json");
        req.body() = body.dump();
    }
    req.prepare_payload();
    http::write(stream, req);
    beast::flat_buffer buffer;
    http::response<http::string_body> res;
    http::read(stream, buffer, res);
    return {static_cast<int>(res.result_int()), json::parse(res.body(), nullptr, false)};
}

// One live connection, reading with a deadline.
class LiveClient {
  public:
    LiveClient(const std::string& port, const std::string& token) : m_ws(m_io) {
        m_ws.next_layer().connect(tcp::endpoint(net::ip::make_address("127.0.0.1"),
                                                static_cast<unsigned short>(std::stoi(port))));
        timeval timeout{5, 0};
        ::setsockopt(m_ws.next_layer().native_handle(), SOL_SOCKET, SO_RCVTIMEO, &timeout,
                     sizeof timeout);
        m_ws.handshake("127.0.0.1:" + port, "/ws/chat?token=" + token);
    }

    // The next event; fails the test when none comes within the deadline.
    json next() {
        beast::flat_buffer buffer;
        beast::error_code error;
        m_ws.read(buffer, error);
        if (error) {
            ADD_FAILURE() << "no live event: " << error.message();
            return nullptr;
        }
        return json::parse(beast::buffers_to_string(buffer.data()));
    }

    // The close code once the server closes; any frame read first fails the test.
    websocket::close_code close_code() {
        beast::flat_buffer buffer;
        beast::error_code error;
        m_ws.read(buffer, error);
        EXPECT_EQ(error, websocket::error::closed)
            << "received " << beast::buffers_to_string(buffer.data());
        return static_cast<websocket::close_code>(m_ws.reason().code);
    }

  private:
    net::io_context m_io;
    websocket::stream<tcp::socket> m_ws;
};

class ChatLive : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        s_server = new RunningServer();
        for (const char* name : {"avery", "jordan", "priya", "leo", "mina"})
            sign_in(name);
    }

    static void TearDownTestSuite() {
        delete s_server;
        s_server = nullptr;
    }

    // Signs in through the one-time code that the log mailer writes to the outbox.
    static std::string new_token(const std::string& name) {
        std::string email = name + "@orvane.test";
        EXPECT_EQ(
            request(port(), http::verb::post, "/auth/otp/request", "", {{"email", email}}).status,
            200);
        std::string code;
        std::ifstream outbox(s_server->folder() / "outbox.jsonl");
        for (std::string line; std::getline(outbox, line);) {
            json mail = json::parse(line);
            if (mail["to"] == email)
                code = mail["code"];
        }
        HttpReply verified = request(port(), http::verb::post, "/auth/otp/verify", "",
                                     {{"email", email}, {"otp", code}});
        EXPECT_EQ(verified.status, 200);
        return verified.body.value("token", "");
    }

    static void sign_in(const std::string& name) {
        s_tokens[name] = new_token(name);
        s_ids[name] = request(port(), http::verb::get, "/auth/me", s_tokens[name]).body["id"];
    }

    static const std::string& port() { return s_server->port(); }

    HttpReply call(const std::string& as, http::verb method, const std::string& target,
                   const json& body = nullptr) {
        return request(port(), method, target, s_tokens.at(as), body);
    }

    std::unique_ptr<LiveClient> connect(const std::string& as) {
        return std::make_unique<LiveClient>(port(), s_tokens.at(as));
    }

    // The demo's company-wide group, which everyone with chat is in.
    std::string everyone_group() {
        HttpReply list = call("priya", http::verb::get, "/api/chat/channels");
        for (const json& channel : list.body["data"])
            if (channel["name"] == "General")
                return channel["id"];
        ADD_FAILURE() << "no General group";
        return {};
    }

    static inline RunningServer* s_server = nullptr;
    static inline std::map<std::string, std::string> s_tokens;
    static inline std::map<std::string, std::string> s_ids;
};

TEST_F(ChatLive, EachEventReachesEveryConnectionOfTheMembersAndNobodyElse) {
    auto priya_desktop = connect("priya");
    auto priya_browser = connect("priya");
    auto leo = connect("leo");
    auto mina = connect("mina");

    HttpReply created = call("priya", http::verb::post, "/api/chat/channels",
                             {{"type", "GROUP"}, {"name", "Live"}, {"memberIds", {s_ids["leo"]}}});
    ASSERT_EQ(created.status, 201);
    std::string channel = created.body["data"]["id"];
    for (LiveClient* client : {priya_desktop.get(), priya_browser.get(), leo.get()}) {
        json event = client->next();
        EXPECT_EQ(event["type"], "channel_created");
        EXPECT_EQ(event["data"]["id"], channel);
    }

    HttpReply sent = call("leo", http::verb::post, "/api/chat/channels/" + channel + "/messages",
                          {{"body", "hi"}});
    ASSERT_EQ(sent.status, 201);
    std::string message = sent.body["data"]["id"];
    for (LiveClient* client : {priya_desktop.get(), priya_browser.get(), leo.get()}) {
        json event = client->next();
        EXPECT_EQ(event["type"], "message");
        EXPECT_EQ(event["data"]["id"], message);
        EXPECT_EQ(event["data"]["body"], "hi");
    }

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
        EXPECT_EQ(client->next(), (json{{"type", "message_deleted"}, {"data", {{"id", message}}}}));
        EXPECT_EQ(client->next()["type"], "channel_updated");
    }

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
    HttpReply direct = call("jordan", http::verb::post, "/api/chat/channels",
                            {{"type", "DIRECT"}, {"memberIds", {s_ids["avery"]}}});
    ASSERT_TRUE(direct.status == 200 || direct.status == 201);
    std::string channel = direct.body["data"]["id"];
    if (direct.status == 201) {
        EXPECT_EQ(avery->next()["type"], "channel_created");
    }
    ASSERT_EQ(call("jordan", http::verb::post, "/api/chat/channels/" + channel + "/messages",
                   {{"body", "psst"}})
                  .status,
              201);
    EXPECT_EQ(avery->next()["data"]["body"], "psst");
    EXPECT_EQ(call("mina", http::verb::get, "/api/chat/channels/" + channel + "/messages").status,
              404);
    EXPECT_EQ(call("mina", http::verb::post, "/api/chat/channels/" + channel + "/messages",
                   {{"body", "x"}})
                  .status,
              404);

    std::string general = everyone_group();
    ASSERT_EQ(call("avery", http::verb::post, "/api/chat/channels/" + general + "/messages",
                   {{"body", "all"}})
                  .status,
              201);
    EXPECT_EQ(mina->next()["data"]["body"], "all");
    EXPECT_EQ(avery->next()["data"]["body"], "all");
}

TEST_F(ChatLive, SigningOutClosesTheLiveConnectionBeforeTheNextMessage) {
    const std::string session = new_token("leo");
    LiveClient signed_out(port(), session);
    auto other_device = connect("leo");
    ASSERT_EQ(request(port(), http::verb::post, "/auth/logout", session).status, 200);

    ASSERT_EQ(call("mina", http::verb::post, "/api/chat/channels/" + everyone_group() + "/messages",
                   {{"body", "after sign-out"}})
                  .status,
              201);
    EXPECT_EQ(other_device->next()["data"]["body"], "after sign-out");
    EXPECT_EQ(signed_out.close_code(), websocket::close_code::policy_error);
}

TEST_F(ChatLive, DemoConversationsAreSeeded) {
    std::map<std::string, json> seeded;
    HttpReply list = call("priya", http::verb::get, "/api/chat/channels");
    for (const json& channel : list.body["data"])
        if (channel["name"] == "General" || channel["name"] == "Product Team" ||
            channel["type"] == "DIRECT")
            seeded[channel["name"].is_null() ? "direct" : std::string(channel["name"])] = channel;
    ASSERT_EQ(seeded.size(), 3u);
    for (const auto& [name, channel] : seeded)
        EXPECT_FALSE(channel["lastMessage"].is_null()) << name;
}

} // namespace
