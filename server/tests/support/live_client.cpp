/*
 * Drives one WebSocket connection to /ws/chat with blocking calls. The constructor connects the
 * TCP layer and then upgrades it with the token in the query, after which next and
 * close_code_after_read each consume one read from the same stream. upgrade_status stands apart:
 * it sends a handwritten upgrade over its own socket, so a refusal comes back as a plain status.
 */
#include "support/live_client.h"

#include "support/http_client.h"

#include <boost/asio/ip/tcp.hpp>
#include <gtest/gtest.h>
#include <sys/socket.h>

namespace orvane::server::testing {

namespace net = boost::asio;
namespace websocket = boost::beast::websocket;
using tcp = net::ip::tcp;

LiveClient::LiveClient(unsigned short port, const std::string& token) : m_ws(m_io) {
    auto& socket = boost::beast::get_lowest_layer(m_ws);
    socket.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
    // A read that waits for something that never comes fails instead of hanging.
    timeval timeout{5, 0};
    ::setsockopt(socket.socket().native_handle(), SOL_SOCKET, SO_RCVTIMEO, &timeout,
                 sizeof timeout);
    m_ws.handshake("127.0.0.1", "/ws/chat?token=" + token);
}

int LiveClient::upgrade_status(unsigned short port, const std::string& token) {
    return raw_http_status(port, "GET /ws/chat?token=" + token +
                                     " HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                     "Upgrade: websocket\r\nConnection: Upgrade\r\n"
                                     "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                                     "Sec-WebSocket-Version: 13\r\n\r\n");
}

nlohmann::json LiveClient::next() {
    boost::beast::flat_buffer buffer;
    // Throws when the connection is closed or fails, so a caller gets either a whole message or an
    // exception.
    m_ws.read(buffer);
    return nlohmann::json::parse(boost::beast::buffers_to_string(buffer.data()));
}

websocket::close_code LiveClient::close_code_after_read() {
    boost::beast::flat_buffer buffer;
    boost::system::error_code error;
    m_ws.read(buffer, error);
    // EXPECT_EQ records the failure and carries on, so the function still returns a code.
    EXPECT_EQ(error, websocket::error::closed)
        << "received " << boost::beast::buffers_to_string(buffer.data());
    return static_cast<websocket::close_code>(m_ws.reason().code);
}

} // namespace orvane::server::testing
