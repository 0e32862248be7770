/*
 * Runs the service on a real port and checks what only shows on the wire: origin headers, limits
 * applied while a request is still being read, uploads streamed to disk, files sent back in
 * pieces, and live connections. HTTP tests send either whole requests or raw bytes, where a length
 * or a header has to be wrong. WebSocket tests connect clients, wait until the hub counts them,
 * publish events and read frames or close codes. That wait matters, because an event published
 * before a client has joined does not reach it.
 */
#include "auth/secret_file.h"
#include "auth/token_signer.h"
#include "core/base64url.h"
#include "core/hmac.h"
#include "core/random.h"
#include "http/limits.h"
#include "support/http_client.h"
#include "support/live_client.h"
#include "support/live_server.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/socket.h>
#include <thread>

namespace orvane::server::testing {
namespace {

namespace net = boost::asio;
namespace websocket = boost::beast::websocket;
using tcp = net::ip::tcp;
using http::verb;
using namespace std::chrono_literals;

// gtest builds the fixture anew for each test, so every test has its own server. The exact
// connection counts below rely on starting from zero.
class Network : public ::testing::Test {
  protected:
    LiveServer server;
};

TEST_F(Network, CorsAnswersOnlyTheConfiguredOriginsWithCredentials) {
    http::fields allowed;
    allowed.set(http::field::origin, "app://localhost");
    const Reply reply = http_call(server.port(), verb::get, "/auth/me", nullptr, allowed);
    EXPECT_EQ(reply.status, 401) << "refusals carry the headers too, so the page can read them";
    EXPECT_EQ(reply.headers[http::field::access_control_allow_origin], "app://localhost");
    EXPECT_EQ(reply.headers[http::field::access_control_allow_credentials], "true");

    // Both loopback spellings of the development pages.
    for (const char* origin : {"http://localhost:5185", "http://127.0.0.1:5185"}) {
        // A browser sends no token with a preflight, so it has to be answered 204 without a
        // session.
        http::fields preflight;
        preflight.set(http::field::origin, origin);
        preflight.set(http::field::access_control_request_method, "PUT");
        const Reply options =
            http_call(server.port(), verb::options, "/auth/me/chat-sound", nullptr, preflight);
        EXPECT_EQ(options.status, 204) << origin;
        // The one origin that asked is echoed. A wildcard would not do, since browsers reject it
        // for requests with credentials.
        EXPECT_EQ(options.headers[http::field::access_control_allow_origin], origin);
        EXPECT_NE(options.headers[http::field::access_control_allow_methods].find("PUT"),
                  std::string::npos);
        EXPECT_NE(options.headers[http::field::access_control_allow_headers].find("Authorization"),
                  std::string::npos);
    }

    http::fields foreign;
    foreign.set(http::field::origin, "https://evil.test");
    // Without these headers a browser keeps the reply from the foreign page. They are counted and
    // not compared with empty text, so that a header with an empty value would be noticed too.
    for (const verb method : {verb::get, verb::options}) {
        const Reply refused = http_call(server.port(), method, "/auth/me", nullptr, foreign);
        EXPECT_EQ(refused.headers.count(http::field::access_control_allow_origin), 0u);
        EXPECT_EQ(refused.headers.count(http::field::access_control_allow_credentials), 0u);
    }
}

TEST_F(Network, OversizedHeadersAndBodiesAreRefusedWhileReading) {
    // This value alone passes the limit, whatever the request line and the other headers add.
    const std::string big_header(limits::k_header_bytes + 10, 'a');
    EXPECT_EQ(raw_http_status(server.port(), "GET /auth/me HTTP/1.1\r\nHost: x\r\nX-Big: " +
                                                 big_header + "\r\n\r\n"),
              431);

    // Declared too large: refused before a byte of the body is sent.
    EXPECT_EQ(raw_http_status(server.port(),
                              "POST /auth/otp/request HTTP/1.1\r\nHost: x\r\nContent-Length: " +
                                  std::to_string(limits::k_json_body_bytes + 1) + "\r\n\r\n"),
              413);

    // Chunked: refused once the chunks pass the limit.
    std::string chunked = "POST /auth/otp/request HTTP/1.1\r\nHost: x\r\n"
                          "Transfer-Encoding: chunked\r\n\r\n";
    // 64 * 1024 is 65,536, or 10000 in hexadecimal, the size line written before each chunk.
    // Changing one means changing the other.
    const std::string chunk(64 * 1024, 'x');
    // Goes on while the sum is still at or below the limit, so the chunks together end up above
    // it.
    for (std::size_t sent = 0; sent <= limits::k_json_body_bytes; sent += chunk.size())
        chunked += "10000\r\n" + chunk + "\r\n";
    chunked += "0\r\n\r\n";
    EXPECT_EQ(raw_http_status(server.port(), chunked), 413);

    EXPECT_EQ(raw_http_status(server.port(), "NOT A REQUEST\r\n\r\n"), 400);
    // A new request after all the refusals; 401 is the normal answer without a session.
    EXPECT_EQ(http_call(server.port(), verb::get, "/auth/me").status, 401)
        << "the server goes on serving";
}

// Asks the app for its limit directly, which spares sending a body of 150 MB.
TEST_F(Network, UploadLimitsFollowTheCallersRole) {
    App& app = server.service().app();
    const Route* upload = app.router().find(verb::post, "/auth/me/avatar");
    const Route* json = app.router().find(verb::put, "/auth/me/chat-sound");
    // The lookups give pointers, which are dereferenced below and so must not be null.
    ASSERT_TRUE(upload && json);
    // An empty token leaves the header out entirely, so it stands for a caller without a session
    // and not for one with an empty credential.
    const auto limit_for = [&](const Route& route, const std::string& token) {
        http::fields headers;
        if (!token.empty())
            headers.set(http::field::authorization, "Bearer " + token);
        return app.body_limit(route, headers);
    };
    const std::string user = server.service().sign_in("priya@test");
    const std::string super_admin = server.service().sign_in("avery@test");
    // 25 MB for the file plus 64 KB for the multipart text around it. A caller without a session
    // gets the ordinary limit.
    EXPECT_EQ(limit_for(*upload, ""), 26'214'400u + 65'536u);
    EXPECT_EQ(limit_for(*upload, user), 26'214'400u + 65'536u);
    EXPECT_EQ(limit_for(*upload, super_admin), 157'286'400u + 65'536u);
    // The role raises the limit for uploads only; a JSON route keeps its own even for a super
    // administrator.
    EXPECT_EQ(limit_for(*json, super_admin), limits::k_json_body_bytes);
}

// A multipart upload request of one file part, as raw bytes; `declared` overrides the
// Content-Length and `content` may stop short of it.
std::string raw_upload(const std::string& token, const std::string& file_name,
                       const std::string& content, std::optional<std::size_t> declared = {}) {
    const std::string body = "--B\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" +
                             file_name + "\"\r\nContent-Type: text/plain\r\n\r\n" + content;
    // With a declared length the closing boundary is left out, so the body looks unfinished and
    // the service would have to wait for the rest.
    const std::string ending = declared ? "" : "\r\n--B--\r\n";
    // Without `declared` the length counts the body and its ending exactly, which makes the
    // request complete.
    return "POST /api/chat/attachments/upload HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " +
           token + "\r\nContent-Type: multipart/form-data; boundary=B\r\nContent-Length: " +
           std::to_string(declared.value_or(body.size() + ending.size())) + "\r\n\r\n" + body +
           ending;
}

// True when no upload is left in the uploads folders, whose claim locks stay.
bool no_uploads_left(const std::filesystem::path& uploads) {
    // Only regular files count, so folders may stay behind.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(uploads))
        if (entry.is_regular_file() && entry.path().extension() != ".lock")
            return false;
    return true;
}

TEST_F(Network, UploadsStreamToDiskAndAreRefusedOverTheLimitBeforeTheirBodyEnds) {
    const std::string token = server.service().sign_in("priya@test");
    const auto uploads = server.service().folder() / "uploads";
    const auto files = server.service().folder() / "files";
    const std::size_t limit = 26'214'400;

    const Reply stored = raw_http_call(server.port(), raw_upload(token, "notes.txt", "hello"));
    EXPECT_EQ(stored.status, 201) << stored.body;
    // The five bytes of "hello"; the multipart text around them is not counted.
    EXPECT_EQ(stored.json["data"]["sizeBytes"], 5);
    // A finished upload leaves the uploads folder, and the stored file is found in the files
    // folder instead.
    EXPECT_TRUE(no_uploads_left(uploads));
    EXPECT_FALSE(std::filesystem::is_empty(files));

    // The body declares the most the limit lets through, but its file passes 25 MB: the
    // answer comes as soon as it does, though the body has not ended.
    const Reply refused =
        raw_http_call(server.port(), raw_upload(token, "big.txt", std::string(limit + 4096, 'a'),
                                                limit + limits::k_upload_form_framing_bytes));
    // The declared length is just within the limit, so the headers pass and the refusal comes from
    // counting the file's bytes. The full size is unknown at that point, which is why the sentence
    // names none.
    EXPECT_EQ(refused.status, 413);
    EXPECT_EQ(refused.json["error"],
              "\"big.txt\" is too large — attachments are limited to 25.0 MB.");
    EXPECT_TRUE(no_uploads_left(uploads));

    // Here the declared length alone is too much: 52,428,800 bytes are the 50.0 MB in the
    // sentence. No file name appears, because the refusal does not depend on the form inside.
    const Reply declared =
        raw_http_call(server.port(), raw_upload(token, "huge.txt", "", limit * 2));
    EXPECT_EQ(declared.status, 413);
    EXPECT_EQ(declared.json["error"],
              "This upload is 50.0 MB — attachments are limited to 25.0 MB.");
    EXPECT_TRUE(no_uploads_left(uploads));
}

// A loopback connection whose reads give up after ten seconds, so a reply that never comes
// fails the test instead of hanging it.
tcp::socket guarded_connection(net::io_context& io, unsigned short port) {
    tcp::socket socket(io);
    socket.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
    timeval timeout{10, 0};
    ::setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    return socket;
}

// The first reply to `raw` sent on a guarded connection; a status of 0 when none came.
Reply first_reply(unsigned short port, const std::string& raw) {
    // The context is never run; the blocking calls used here do not need it.
    net::io_context io;
    tcp::socket socket = guarded_connection(io, port);
    return raw_http_call(socket, raw);
}

TEST_F(Network, AnUploadWithoutASessionIsRefusedOnItsHeadersBeforeAnythingIsWritten) {
    const auto uploads = server.service().folder() / "uploads";
    const std::string content(256 * 1024, 'a');
    for (const std::string token : {"", "garbage"}) {
        // Asking to continue: the refusal comes instead of the go-ahead.
        std::string asking = raw_upload(token, "notes.txt", content);
        // Two past the match lies after the line break of the last header and before the blank
        // line, so the new line becomes the last header.
        asking.insert(asking.find("\r\n\r\n") + 2, "Expect: 100-continue\r\n");
        // Sends the headers with their blank line and nothing of the body, as a client does that
        // waits for the go-ahead.
        const Reply refused =
            first_reply(server.port(), asking.substr(0, asking.find("\r\n\r\n") + 4));
        EXPECT_EQ(refused.status, 401) << "token '" << token << "'";
        EXPECT_EQ(refused.json["error"], k_session_refused);

        // Sending the body at once: refused on the headers, without waiting for the rest.
        const Reply unasked =
            first_reply(server.port(), raw_upload(token, "notes.txt", content, 2 * content.size()));
        // The declared length is 512 KB, but little more than 256 KB is sent. The body never ends,
        // so a service that read it first would not answer.
        EXPECT_EQ(unasked.status, 401) << "token '" << token << "'";
        EXPECT_TRUE(no_uploads_left(uploads));
    }
}

TEST_F(Network, AnUploadWithNoBodyIsAnsweredAtOnce) {
    const std::string token = server.service().sign_in("priya@test");
    const std::string head = "POST /api/chat/attachments/upload HTTP/1.1\r\nHost: x\r\n"
                             "Authorization: Bearer " +
                             token + "\r\nContent-Type: multipart/form-data; boundary=B\r\n";
    // A request with neither a length nor chunked coding has no body in HTTP, so both forms must
    // be answered without waiting for one.
    for (const std::string& length : {std::string("Content-Length: 0\r\n"), std::string()}) {
        const Reply reply = first_reply(server.port(), head + length + "\r\n");
        EXPECT_EQ(reply.status, 400) << length;
        // The multipart type is in order, so the refusal is about the missing file and not about
        // the header.
        EXPECT_EQ(reply.json["error"], "No file was uploaded.") << length;
    }
}

TEST_F(Network, AnUploadRefusedOnItsHeadersClosesTheConnection) {
    const std::string token = server.service().sign_in("priya@test");
    // The first is no media type at all, the second is right but lacks its boundary, and the third
    // is of the wrong kind. All three can be judged from the headers alone.
    for (const std::string type : {"/1.1", "multipart/form-data", "text/plain"}) {
        SCOPED_TRACE(type);
        net::io_context io;
        tcp::socket socket = guarded_connection(io, server.port());
        std::string request = "POST /api/chat/library/upload HTTP/1.1\r\nHost: x\r\n"
                              "Authorization: Bearer ";
        request += token;
        request += "\r\nContent-Type: ";
        request += type;
        request += "\r\nContent-Length: 0\r\n\r\n";
        boost::system::error_code error;
        // Errors are collected and not thrown, because the service may answer and close while the
        // request is still on its way; what counts is the reply read below.
        net::write(socket, net::buffer(request), error);
        // Ends only the sending side, so the reply can still be read.
        socket.shutdown(tcp::socket::shutdown_send, error);
        boost::beast::flat_buffer buffer;
        http::response<http::string_body> response;
        http::read(socket, buffer, response, error);
        ASSERT_FALSE(error) << error.message();
        EXPECT_EQ(response.result_int(), 400);
        EXPECT_TRUE(reply_of(response).json["error"].is_string()) << response.body();
        // The service closes its side at once; the read would otherwise wait out the guard.
        char more = 0;
        socket.read_some(net::buffer(&more, 1), error);
        // End of file means an orderly close. A reset or a timed-out read would give a different
        // error and fail here.
        EXPECT_EQ(error, net::error::eof);
    }
}

// Text of `size` bytes in which no two pieces of a reply's file body are alike, so a piece
// lost, repeated or sent out of order shows.
std::string patterned_text(std::size_t size) {
    std::string text(size, ' ');
    // The letters repeat every 26 bytes and the line breaks every 81, so the whole pattern repeats
    // only after 26 * 81 = 2,106 bytes. A shift by anything other than a multiple of that is
    // visible.
    for (std::size_t at = 0; at < size; ++at)
        text[at] = at % 81 == 80 ? '\n' : static_cast<char>('a' + at % 26);
    return text;
}

TEST_F(Network, StoredFilesAreSentWholeFromDiskAndAMissingOneIsANotFound) {
    const std::string token = server.service().sign_in("priya@test");
    // Two full pieces and 17 bytes more, so the reply takes three reads and the last is a short
    // one.
    const std::string content = patterned_text(2 * ReplyBody::k_file_piece + 17);
    const Reply stored = raw_http_call(server.port(), raw_upload(token, "long.txt", content));
    ASSERT_EQ(stored.status, 201) << stored.body;
    const std::string download =
        "/api/chat/attachments/" + stored.json["data"]["id"].get<std::string>() + "/download";
    const std::string file_url = stored.json["data"]["fileUrl"];
    // The stored name is the last part of the URL and differs in purpose from the name the user
    // gave; it is also the file's name on disk, as used below.
    const std::string stored_name = file_url.substr(file_url.rfind('/') + 1);
    http::fields signed_in;
    signed_in.set(http::field::authorization, "Bearer " + token);

    // Both ways to the same file have to send the same bytes.
    for (const std::string& target : {download, "/files/" + stored_name}) {
        const Reply sent = http_call(server.port(), verb::get, target, nullptr, signed_in);
        EXPECT_EQ(sent.status, 200) << target;
        // Compared inside EXPECT_TRUE so that a failure prints the length and not the whole text.
        EXPECT_TRUE(sent.body == content) << target << " sent " << sent.body.size() << " bytes";
        EXPECT_EQ(sent.headers[http::field::content_length], std::to_string(content.size()));
    }

    // The file is removed without telling the service, so its record remains and the absence shows
    // only when the file is to be sent.
    std::filesystem::remove(server.service().folder() / "files" / stored_name);
    const Reply gone = http_call(server.port(), verb::get, download, nullptr, signed_in);
    EXPECT_EQ(gone.status, 404);
    EXPECT_EQ(gone.json["error"], "The file is no longer available.");
    EXPECT_EQ(http_call(server.port(), verb::get, "/files/" + stored_name).status, 404);
}

TEST_F(Network, AnUploadAskingToContinueHearsSoOnlyWhenItsBodyIsWelcome) {
    const std::string token = server.service().sign_in("priya@test");
    // The request split where a waiting client stops: its headers, asking to continue, and
    // then its body.
    const auto split = [](std::string request) {
        // The Expect line goes in as the last header, after its predecessor's line break and
        // before the blank line.
        const std::size_t end = request.find("\r\n\r\n") + 2;
        request.insert(end, "Expect: 100-continue\r\n");
        // Searched again because the insertion has moved the blank line; the four characters
        // skipped are the two line breaks.
        const std::size_t body = request.find("\r\n\r\n") + 4;
        return std::pair{request.substr(0, body), request.substr(body)};
    };
    const auto connect = [this](tcp::socket& socket) {
        socket.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), server.port()));
        // A reply that never comes fails the test instead of hanging it.
        timeval timeout{5, 0};
        ::setsockopt(socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    };
    net::io_context io;
    boost::beast::flat_buffer buffer;

    tcp::socket welcome(io);
    connect(welcome);
    const auto [headers, body] = split(raw_upload(token, "notes.txt", "hello"));
    net::write(welcome, net::buffer(headers));
    http::response<http::string_body> interim;
    // A reply with a 1xx status has no body, so this read ends at the blank line and leaves the
    // final reply for the next one.
    http::read(welcome, buffer, interim);
    EXPECT_EQ(interim.result(), http::status::continue_);
    // Sent only after the go-ahead; the same request then completes on the same connection.
    net::write(welcome, net::buffer(body));
    http::response<http::string_body> stored;
    // Uses the same buffer as the interim reply, because bytes of the final reply could already
    // have been read into it.
    http::read(welcome, buffer, stored);
    EXPECT_EQ(stored.result(), http::status::created) << stored.body();

    // Too large by its declared length: refused at once, never told to go on.
    tcp::socket refused(io);
    connect(refused);
    // Only the headers are sent. They declare 52,428,800 bytes, twice the ordinary limit.
    net::write(refused, net::buffer(split(raw_upload(token, "huge.txt", "", 52'428'800)).first));
    http::response<http::string_body> refusal;
    // The buffer served another connection until now, and leftovers from there must not be parsed
    // as this reply.
    buffer.clear();
    http::read(refused, buffer, refusal);
    // This is the first reply on the connection; a go-ahead would have been read here instead.
    EXPECT_EQ(refusal.result(), http::status::payload_too_large);
}

// Publishing reaches a connection only once it has joined the hub.
void wait_for_connections(SharedState& hub, std::size_t count) {
    // Checks up to 200 times with 10 ms between, about two seconds in all. It waits for an exact
    // count, so it serves for connections that leave as well as for those that join.
    for (int i = 0; i < 200 && hub.connection_count() != count; ++i)
        std::this_thread::sleep_for(10ms);
    // A failure here ends this helper and marks the test as failed, but the calling test runs on.
    ASSERT_EQ(hub.connection_count(), count);
}

TEST_F(Network, LiveEventsReachEveryConnectionOfTheNamedUsersOnly) {
    const std::string priya = server.service().sign_in("priya@test");
    const std::string avery = server.service().sign_in("avery@test");
    LiveClient phone(server.port(), priya);
    LiveClient desktop(server.port(), priya);
    LiveClient other(server.port(), avery);
    wait_for_connections(server.hub(), 3);

    const std::string priya_id = server.service().user_id("priya@test");
    // Priya has two connections, and the event names her by user id, so both must receive it. Her
    // event is published before Avery's, so a stray copy would be the first thing he reads.
    server.hub().publish({priya_id, priya_id}, "message", {{"id", "m1"}});
    server.hub().publish({server.service().user_id("avery@test")}, "channel_updated",
                         {{"id", "c1"}});
    const nlohmann::json expected = {{"type", "message"}, {"data", {{"id", "m1"}}}};
    EXPECT_EQ(phone.next(), expected);
    EXPECT_EQ(desktop.next(), expected);
    EXPECT_EQ(other.next().at("type"), "channel_updated")
        << "the first frame Avery sees is his own event";
}

// A token of `email` signed with the service's secret, valid until `expires_at`.
std::string minted_token(ServiceFixture& service, const std::string& email,
                         std::chrono::system_clock::time_point expires_at) {
    // Reads the secret from the service's own folder, so the signature is one the service accepts
    // and only the chosen expiry matters.
    const auto secret = load_or_create_secret(service.folder() / "token-secret");
    return TokenSigner(*secret).sign(
        {service.user_id(email), random_id("t_"), std::chrono::system_clock::now(), expires_at});
}

TEST_F(Network, ALiveConnectionIsRefusedBeforeTheHandshakeWithoutAValidSession) {
    const std::string revoked = server.service().sign_in("priya@test");
    // Signing out before the cases run gives a token that is well signed and not yet expired, yet
    // no longer valid.
    ASSERT_EQ(http_call(server.port(), verb::post, "/auth/logout", nullptr, bearer(revoked)).status,
              200);
    struct Case {
        const char* label;
        std::string token;
        int status;
    };
    // A session that cannot be used answers 401, while a good session without the chat feature
    // answers 403. The valid row shows that the same request does succeed with 101, so the
    // refusals come from the tokens.
    const Case cases[] = {
        {"missing", "", 401},
        {"garbage", "garbage", 401},
        {"malformed", "a.b.c", 401},
        {"revoked", revoked, 401},
        {"expired",
         minted_token(server.service(), "priya@test", std::chrono::system_clock::now() - 1min),
         401},
        {"without chat", server.service().sign_in("theo@test"), 403},
        {"valid", server.service().sign_in("priya@test"), 101},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LiveClient::upgrade_status(server.port(), c.token), c.status) << c.label;
}

TEST_F(Network, AMalformedHandshakeIsRefusedWithTheServicesOwnReply) {
    // The token is valid, so whatever is refused below is refused for its headers.
    const std::string token = server.service().sign_in("priya@test");
    const std::string start = "GET /ws/chat?token=" + token +
                              " HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n";
    const std::string host = "Host: 127.0.0.1\r\n";
    // 24 characters with two of padding stand for 16 bytes, the length a handshake key must have.
    const std::string key = "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
    const std::string version = "Sec-WebSocket-Version: 13\r\n";
    struct Case {
        const char* label;
        std::string headers;
        int status;
    };
    // Each row omits or spoils just one of the three headers. The key with a percent sign keeps
    // its 24 characters, so checking the length of the text would not be enough to refuse it.
    const Case cases[] = {
        {"no host", key + version, 400},
        {"no key", host + version, 400},
        {"a key that is not sixteen bytes", host + "Sec-WebSocket-Key: abc\r\n" + version, 400},
        {"a key that is not base64",
         host + "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub2%jZQ==\r\n" + version, 400},
        {"no version", host + key, 400},
        {"another version", host + key + "Sec-WebSocket-Version: 8\r\n", 426},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Reply reply = first_reply(server.port(), start + c.headers + "\r\n");
        EXPECT_EQ(reply.status, c.status);
        EXPECT_TRUE(reply.json["error"].is_string()) << reply.body;
        // The reply to an unsupported version has to name the supported one, so that a client can
        // try again with it.
        if (c.status == 426) {
            EXPECT_EQ(reply.headers[http::field::sec_websocket_version], "13");
        }
    }
    // With the same token a proper handshake still succeeds.
    EXPECT_EQ(LiveClient::upgrade_status(server.port(), token), 101);
}

TEST_F(Network, ASignedTokenWithMembersOfTheWrongKindIsRefusedAndTheServiceGoesOn) {
    const auto secret = load_or_create_secret(server.service().folder() / "token-secret");
    ASSERT_TRUE(secret);
    const std::string user = server.service().user_id("priya@test");
    // Signs whatever header and payload it is given with the service's real secret. The signature
    // is therefore right, and a refusal has to come from the members themselves.
    const auto signed_as_is = [&](std::string_view header, const nlohmann::json& payload) {
        const std::string input = base64url_encode(header) + "." + base64url_encode(payload.dump());
        return input + "." + base64url_encode(hmac_sha256(*secret, input));
    };
    const std::int64_t now = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    // The first token has a number where the algorithm's name belongs. The other two have times
    // 9.3 billion seconds from the epoch, after and before it. A 64-bit count of nanoseconds ends
    // near 9.22 billion seconds, so converting them unchecked would overflow.
    const std::string tokens[] = {
        signed_as_is(R"({"alg":5})",
                     {{"sub", user}, {"jti", "t_1"}, {"iat", now}, {"exp", now + 60}}),
        signed_as_is(R"({"alg":"HS256"})",
                     {{"sub", user}, {"jti", "t_1"}, {"iat", now}, {"exp", 9'300'000'000}}),
        signed_as_is(R"({"alg":"HS256"})",
                     {{"sub", user}, {"jti", "t_1"}, {"iat", -9'300'000'000}, {"exp", now + 60}}),
    };
    // Each token is tried on an ordinary request, on a live handshake and on an upload, so that no
    // way in is left out.
    for (const std::string& token : tokens) {
        EXPECT_EQ(http_call(server.port(), verb::get, "/auth/me", nullptr, bearer(token)).status,
                  401);
        EXPECT_EQ(LiveClient::upgrade_status(server.port(), token), 401);
        EXPECT_EQ(raw_http_status(server.port(), raw_upload(token, "notes.txt", "hello")), 401);
    }
    // A good session afterwards shows that the refused tokens did not bring the service down.
    EXPECT_EQ(http_call(server.port(), verb::get, "/auth/me", nullptr,
                        bearer(server.service().sign_in("priya@test")))
                  .status,
              200);
}

TEST_F(Network, SigningOutClosesThatTokensConnectionsBeforeAnythingMoreReachesThem) {
    ServiceFixture& service = server.service();
    const std::string signed_out = service.sign_in("priya@test");
    // A second session of the same user, which must outlive the sign-out of the first.
    const std::string other_device = service.sign_in("priya@test");
    const std::string avery = service.sign_in("avery@test");
    // Avery opens a direct channel with priya, so that a message posted there is sent to her
    // connections.
    const Reply direct = http_call(
        server.port(), verb::post, "/api/chat/channels",
        {{"type", "DIRECT"}, {"memberIds", {service.user_id("priya@test")}}}, bearer(avery));
    ASSERT_EQ(direct.status, 201) << direct.body;
    const std::string messages =
        "/api/chat/channels/" + direct.json["data"]["id"].get<std::string>() + "/messages";

    LiveClient closing(server.port(), signed_out);
    LiveClient staying(server.port(), other_device);
    wait_for_connections(server.hub(), 2);
    ASSERT_EQ(
        http_call(server.port(), verb::post, "/auth/refresh", nullptr, bearer(other_device)).status,
        200)
        << "a refresh revokes nothing";
    ASSERT_EQ(
        http_call(server.port(), verb::post, "/auth/logout", nullptr, bearer(signed_out)).status,
        200);
    // Posted only after the sign-out has been answered, so a connection still open for that token
    // would be sent this message.
    ASSERT_EQ(
        http_call(server.port(), verb::post, messages, {{"body", "after sign-out"}}, bearer(avery))
            .status,
        201);

    // The other session received the message, which proves that it was delivered to the user at
    // all.
    EXPECT_EQ(staying.next()["data"]["body"], "after sign-out");
    EXPECT_EQ(closing.close_code_after_read(), websocket::close_code::policy_error);
    // Only the connection of the other device is left in the hub.
    wait_for_connections(server.hub(), 1);
    EXPECT_EQ(LiveClient::upgrade_status(server.port(), signed_out), 401);
}

TEST_F(Network, EndingAUsersConnectionsClosesEveryOneOfThem) {
    LiveClient phone(server.port(), server.service().sign_in("priya@test"));
    LiveClient desktop(server.port(), server.service().sign_in("priya@test"));
    LiveClient other(server.port(), server.service().sign_in("avery@test"));
    wait_for_connections(server.hub(), 3);

    // Ended before the event is published, so priya's two connections close while Avery's still
    // receives it.
    server.hub().end_user(server.service().user_id("priya@test"));
    server.hub().publish(
        {server.service().user_id("priya@test"), server.service().user_id("avery@test")}, "message",
        {{"id", "m1"}});
    EXPECT_EQ(phone.close_code_after_read(), websocket::close_code::policy_error);
    EXPECT_EQ(desktop.close_code_after_read(), websocket::close_code::policy_error);
    // Avery's connection is untouched, although the event named priya as well.
    EXPECT_EQ(other.next()["data"]["id"], "m1");
    wait_for_connections(server.hub(), 1);
}

TEST_F(Network, RemovingAMemberFromTheCompanyClosesTheirLiveConnection) {
    const std::string priya_id = server.service().user_id("priya@test");
    LiveClient removed(server.port(), server.service().sign_in("priya@test"));
    wait_for_connections(server.hub(), 1);
    const std::string admin = server.service().sign_in("avery@test");
    // Goes through the company route, so this covers the path from the removal to the hub and not
    // just the hub's own call.
    ASSERT_EQ(http_call(server.port(), verb::post, "/api/company/members/" + priya_id + "/remove",
                        nlohmann::json::object(), bearer(admin))
                  .status,
              200);
    EXPECT_EQ(removed.close_code_after_read(), websocket::close_code::policy_error);
    wait_for_connections(server.hub(), 0);
}

TEST_F(Network, ALiveConnectionClosesWhenItsTokenExpires) {
    // Two seconds leave time to connect and be counted before the token runs out.
    const auto expires_at = std::chrono::system_clock::now() + 2s;
    LiveClient client(server.port(), minted_token(server.service(), "priya@test", expires_at));
    wait_for_connections(server.hub(), 1);
    EXPECT_EQ(client.close_code_after_read(), websocket::close_code::policy_error);
    // Allows one second, because a token carries its times in whole seconds and the expiry may be
    // cut down by a fraction.
    EXPECT_GE(std::chrono::system_clock::now(), expires_at - 1s) << "not before the expiry";
    wait_for_connections(server.hub(), 0);
}

TEST_F(Network, ConnectionsPerUserAreLimited) {
    const std::string priya = server.service().sign_in("priya@test");
    std::vector<std::unique_ptr<LiveClient>> clients;
    for (int i = 0; i < 4; ++i)
        clients.push_back(std::make_unique<LiveClient>(server.port(), priya));
    // All four must be counted before the fifth connects; otherwise it could be let in ahead of
    // one of them.
    wait_for_connections(server.hub(), 4);
    LiveClient fifth(server.port(), priya);
    // The fifth completes its handshake and is closed afterwards, since a close code can only
    // travel on an open connection.
    EXPECT_EQ(fifth.close_code_after_read(), websocket::close_code::try_again_later);
    // Destroying one client shows that the hub lets go of its connection, taking the count from
    // four to three.
    clients.pop_back();
    wait_for_connections(server.hub(), 3);
}

TEST_F(Network, ASlowClientIsDroppedInsteadOfQueuedWithoutBound) {
    const std::string priya = server.service().sign_in("priya@test");
    LiveClient slow(server.port(), priya);
    wait_for_connections(server.hub(), 1);
    // The client reads nothing: once the socket buffers are full the queue grows to its cap.
    const nlohmann::json big = {{"body", std::string(64 * 1024, 'x')}};
    const std::string priya_id = server.service().user_id("priya@test");
    // Four times the queue's cap, in frames of more than 64 KB, so the queue has to overflow even
    // after the socket buffers have taken their share.
    for (std::size_t i = 0; i < 4 * limits::k_websocket_queue_frames; ++i)
        server.hub().publish({priya_id}, "message", big);
    // The client has still read nothing, so it is the service that ended the connection.
    wait_for_connections(server.hub(), 0);
}

TEST_F(Network, AClientThatPingsWithoutReadingIsDroppedInsteadOfOwedPongsWithoutBound) {
    LiveClient pinging(server.port(), server.service().sign_in("priya@test"));
    wait_for_connections(server.hub(), 1);
    // Pings of the longest payload, masked with a zero key; the client reads none of the pongs.
    std::string ping = std::string("\x89\xFD\0\0\0\0", 6) + std::string(125, 'p');
    // A ping is 2 header bytes, 4 mask bytes and 125 bytes of payload, 131 in all, so a burst of
    // 256 is 33,536 bytes. Sending them together keeps the number of writes low.
    std::string burst;
    for (int i = 0; i < 256; ++i)
        burst += ping;
    // Writes below the WebSocket stream, so the prepared frames go out as they are and nothing
    // reads the pongs.
    auto& socket = boost::beast::get_lowest_layer(pinging.stream()).socket();
    boost::system::error_code error;
    // Far more pongs than the socket buffers and the queue hold; the service drops the client
    // at some point, and then the writes fail.
    for (int sent = 0; sent < 2000 && !error; ++sent)
        net::write(socket, net::buffer(burst), error);
    wait_for_connections(server.hub(), 0);
}

TEST_F(Network, FramesWaitingForASlowReaderArriveWholeAndInOrder) {
    const std::string priya = server.service().sign_in("priya@test");
    LiveClient reader(server.port(), priya);
    wait_for_connections(server.hub(), 1);
    // Far more than the socket buffers hold: most frames leave in gathered writes, some
    // split across writes.
    const std::string priya_id = server.service().user_id("priya@test");
    const std::string body(64 * 1024 + 3, 'x');
    // The reader starts only after all 200 frames, about 13 MB, have been published, so most of
    // them have to wait in the service. A queue cap lowered far below 200 would get this client
    // dropped, as in the test of the slow client.
    for (int i = 0; i < 200; ++i)
        server.hub().publish({priya_id}, "message", {{"n", i}, {"body", body}});
    for (int i = 0; i < 200; ++i) {
        const nlohmann::json frame = reader.next();
        // Stops at the first frame out of place, since every later one would then be off as well.
        ASSERT_EQ(frame["data"]["n"], i);
        ASSERT_EQ(frame["data"]["body"], body);
    }
}

TEST_F(Network, ALiveConnectionAnswersPingsAndTheClientsClose) {
    LiveClient client(server.port(), server.service().sign_in("priya@test"));
    wait_for_connections(server.hub(), 1);
    std::string pong;
    // Beast calls this from within a read, so the pong is noticed only while client.next() runs.
    client.stream().control_callback(
        [&](websocket::frame_type kind, boost::beast::string_view payload) {
            if (kind == websocket::frame_type::pong)
                pong = payload;
        });
    client.stream().ping("are you there");
    // The pong comes before or after events published meanwhile, however many the service
    // sends first; reads pass it on.
    const std::string priya_id = server.service().user_id("priya@test");
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    // Each round publishes one event and reads it back. Without an event the read would take in
    // the pong and then go on waiting for a message that never comes.
    for (int i = 0; pong.empty() && std::chrono::steady_clock::now() < deadline; ++i) {
        server.hub().publish({priya_id}, "message", {{"n", i}});
        EXPECT_EQ(client.next()["data"]["n"], i);
    }
    EXPECT_EQ(pong, "are you there");

    boost::system::error_code error;
    // Sends the close and waits for the peer's; an error would mean that the service dropped the
    // connection without answering.
    client.stream().close(websocket::close_code::going_away, error);
    EXPECT_FALSE(error) << "the service answers the close: " << error.message();
    // The code comes from the frame the service sent back, which repeats the client's own.
    EXPECT_EQ(client.stream().reason().code, websocket::close_code::going_away);
    wait_for_connections(server.hub(), 0);
}

TEST_F(Network, AClientThatBreaksTheProtocolIsClosedWithItsCode) {
    struct Case {
        const char* label;
        std::function<void(LiveClient&)> send;
        websocket::close_code code;
    };
    // Each case breaks one rule. The first frame is complete text of two bytes without the mask
    // bit that clients must set. The second is a masked close with a single byte, though a close
    // code takes two. The third is well framed and one byte over the message limit, so it gets
    // too_big and not protocol_error.
    const Case cases[] = {
        {"unmasked frame",
         [](LiveClient& client) {
             // These bytes contain no zero, so the string finds its own length; the close frame
             // below has zeros in its mask and needs its length of 7 given.
             net::write(boost::beast::get_lowest_layer(client.stream()).socket(),
                        net::buffer(std::string("\x81\x02hi")));
         },
         websocket::close_code::protocol_error},
        {"close of one byte",
         [](LiveClient& client) {
             // Masked with a zero key, so the byte goes as it is.
             net::write(boost::beast::get_lowest_layer(client.stream()).socket(),
                        net::buffer(std::string("\x88\x81\0\0\0\0\x03", 7)));
         },
         websocket::close_code::protocol_error},
        {"message over the limit",
         [](LiveClient& client) {
             // Sent through the WebSocket stream, which masks and frames it properly, so only the
             // size is at fault.
             client.stream().write(
                 net::buffer(std::string(limits::k_websocket_message_bytes + 1, 'x')));
         },
         websocket::close_code::too_big},
    };
    for (const Case& c : cases) {
        // Each case needs its own client, because the service closes the connection every time.
        LiveClient client(server.port(), server.service().sign_in("priya@test"));
        wait_for_connections(server.hub(), 1);
        c.send(client);
        EXPECT_EQ(client.close_code_after_read(), c.code) << c.label;
        // Waits until the hub is empty, so that the count of one in the next round means the new
        // client.
        wait_for_connections(server.hub(), 0);
    }
}

} // namespace
} // namespace orvane::server::testing
