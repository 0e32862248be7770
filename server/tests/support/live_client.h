#pragma once

// A blocking client of the live connection (/ws/chat) on loopback, for tests.

#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <nlohmann/json.hpp>
#include <string>

namespace orvane::server::testing {

class LiveClient {
  public:
    // Opens the connection with `token`; a read that waits five seconds for nothing fails.
    LiveClient(unsigned short port, const std::string& token);

    // The HTTP status that answers an upgrade with `token`: 101 when it is accepted.
    static int upgrade_status(unsigned short port, const std::string& token);

    // The next frame, or the close reason's code as an error.
    nlohmann::json next();

    // The code the server closed with; a frame read instead fails the test.
    boost::beast::websocket::close_code close_code_after_read();

    boost::beast::websocket::stream<boost::beast::tcp_stream>& stream() { return m_ws; }

  private:
    boost::asio::io_context m_io;
    boost::beast::websocket::stream<boost::beast::tcp_stream> m_ws;
};

} // namespace orvane::server::testing
