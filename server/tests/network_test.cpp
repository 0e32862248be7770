#include "http/limits.h"
#include "support/http_client.h"
#include "support/live_server.h"

#include <boost/asio/connect.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace orvane::server::testing {
namespace {

namespace net = boost::asio;
namespace websocket = boost::beast::websocket;
using tcp = net::ip::tcp;
using http::verb;
using namespace std::chrono_literals;

class Network : public ::testing::Test {
  protected:
    LiveServer server;
};

TEST_F(Network, CorsAnswersOnlyTheConfiguredOriginsWithCredentials) {
    http::fields allowed;
    allowed.set(http::field::origin, "app://localhost");
    const HttpReply reply = http_call(server.port(), verb::get, "/auth/me", nullptr, allowed);
    EXPECT_EQ(reply.status, 401) << "refusals carry the headers too, so the page can read them";
    EXPECT_EQ(reply.headers[http::field::access_control_allow_origin], "app://localhost");
    EXPECT_EQ(reply.headers[http::field::access_control_allow_credentials], "true");

    http::fields preflight;
    preflight.set(http::field::origin, "http://localhost:5185");
    preflight.set(http::field::access_control_request_method, "PUT");
    const HttpReply options =
        http_call(server.port(), verb::options, "/auth/me/chat-sound", nullptr, preflight);
    EXPECT_EQ(options.status, 204);
    EXPECT_EQ(options.headers[http::field::access_control_allow_origin], "http://localhost:5185");
    EXPECT_NE(options.headers[http::field::access_control_allow_methods].find("PUT"),
              std::string::npos);
    EXPECT_NE(options.headers[http::field::access_control_allow_headers].find("Authorization"),
              std::string::npos);

    http::fields foreign;
    foreign.set(http::field::origin, "https://evil.test");
    for (const verb method : {verb::get, verb::options}) {
        const HttpReply refused = http_call(server.port(), method, "/auth/me", nullptr, foreign);
        EXPECT_EQ(refused.headers.count(http::field::access_control_allow_origin), 0u);
        EXPECT_EQ(refused.headers.count(http::field::access_control_allow_credentials), 0u);
    }
}

TEST_F(Network, OversizedHeadersAndBodiesAreRefusedWhileReading) {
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
    const std::string chunk(64 * 1024, 'x');
    for (std::size_t sent = 0; sent <= limits::k_json_body_bytes; sent += chunk.size())
        chunked += "10000\r\n" + chunk + "\r\n";
    chunked += "0\r\n\r\n";
    EXPECT_EQ(raw_http_status(server.port(), chunked), 413);

    EXPECT_EQ(raw_http_status(server.port(), "NOT A REQUEST\r\n\r\n"), 400);
    EXPECT_EQ(http_call(server.port(), verb::get, "/auth/me").status, 401)
        << "the server goes on serving";
}

TEST_F(Network, UploadLimitsFollowTheCallersRole) {
    App& app = server.service().app();
    const Route* upload = app.router().find(verb::post, "/auth/me/avatar");
    const Route* json = app.router().find(verb::put, "/auth/me/chat-sound");
    ASSERT_TRUE(upload && json);
    const auto limit_for = [&](const Route& route, const std::string& token) {
        http::fields headers;
        if (!token.empty())
            headers.set(http::field::authorization, "Bearer " + token);
        return app.body_limit(route, headers);
    };
    const std::string user = server.service().sign_in("priya@test");
    const std::string super_admin = server.service().sign_in("avery@test");
    EXPECT_EQ(limit_for(*upload, ""), 26'214'400u + 65'536u);
    EXPECT_EQ(limit_for(*upload, user), 26'214'400u + 65'536u);
    EXPECT_EQ(limit_for(*upload, super_admin), 157'286'400u + 65'536u);
    EXPECT_EQ(limit_for(*json, super_admin), limits::k_json_body_bytes);
}

class LiveClient {
  public:
    LiveClient(unsigned short port, const std::string& token) : m_ws(m_io) {
        auto& socket = boost::beast::get_lowest_layer(m_ws);
        socket.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
        m_ws.handshake("127.0.0.1", "/ws/chat?token=" + token);
    }

    // The next frame, or the close reason's code as an error.
    nlohmann::json next() {
        boost::beast::flat_buffer buffer;
        m_ws.read(buffer);
        return nlohmann::json::parse(boost::beast::buffers_to_string(buffer.data()));
    }

    websocket::close_code close_code_after_read() {
        boost::beast::flat_buffer buffer;
        boost::system::error_code error;
        m_ws.read(buffer, error);
        return static_cast<websocket::close_code>(m_ws.reason().code);
    }

    websocket::stream<boost::beast::tcp_stream>& stream() { return m_ws; }

  private:
    net::io_context m_io;
    websocket::stream<boost::beast::tcp_stream> m_ws;
};

// Publishing reaches a connection only once it has joined the hub.
void wait_for_connections(SharedState& hub, std::size_t count) {
    for (int i = 0; i < 200 && hub.connection_count() != count; ++i)
        std::this_thread::sleep_for(10ms);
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
    server.hub().publish({priya_id, priya_id}, "message", {{"id", "m1"}});
    server.hub().publish({server.service().user_id("avery@test")}, "channel_updated",
                         {{"id", "c1"}});
    const nlohmann::json expected = {{"type", "message"}, {"data", {{"id", "m1"}}}};
    EXPECT_EQ(phone.next(), expected);
    EXPECT_EQ(desktop.next(), expected);
    EXPECT_EQ(other.next().at("type"), "channel_updated")
        << "the first frame Avery sees is his own event";
}

TEST_F(Network, ABadTokenClosesTheLiveConnection) {
    for (const std::string token : {"", "garbage", "a.b.c"}) {
        LiveClient client(server.port(), token);
        EXPECT_EQ(client.close_code_after_read(), websocket::close_code::policy_error) << token;
    }
    EXPECT_EQ(server.hub().connection_count(), 0u);
}

TEST_F(Network, ConnectionsPerUserAreLimited) {
    const std::string priya = server.service().sign_in("priya@test");
    std::vector<std::unique_ptr<LiveClient>> clients;
    for (int i = 0; i < 4; ++i)
        clients.push_back(std::make_unique<LiveClient>(server.port(), priya));
    wait_for_connections(server.hub(), 4);
    LiveClient fifth(server.port(), priya);
    EXPECT_EQ(fifth.close_code_after_read(), websocket::close_code::try_again_later);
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
    for (std::size_t i = 0; i < 4 * limits::k_websocket_queue_frames; ++i)
        server.hub().publish({priya_id}, "message", big);
    wait_for_connections(server.hub(), 0);
}

} // namespace
} // namespace orvane::server::testing
