#pragma once

#include "http/http_types.h"
#include "net/server_context.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <memory>
#include <string>

namespace orvane::server {

// One live connection. The token in the query decides the user; a bad one gets the
// handshake and then a close with the policy code. Frames go out through one queue; a
// client that lets the queue fill up is dropped.
class WebsocketSession : public std::enable_shared_from_this<WebsocketSession> {
  public:
    WebsocketSession(boost::asio::ip::tcp::socket&& socket, ServerContext context);
    ~WebsocketSession();

    void run(http::request<http::empty_body> request, boost::beast::flat_buffer buffer);

    // Queues one text frame; safe from any thread.
    void send(std::shared_ptr<const std::string> frame);

  private:
    void on_accept(std::string token, boost::beast::error_code error);
    void close_with(boost::beast::websocket::close_code code, const char* reason);
    void do_read();
    void on_read(boost::beast::error_code error, std::size_t bytes);
    void on_send(std::shared_ptr<const std::string> frame);
    void on_write(boost::beast::error_code error, std::size_t bytes);

    boost::beast::websocket::stream<boost::beast::tcp_stream> m_ws;
    boost::beast::flat_buffer m_buffer;
    ServerContext m_context;
    std::string m_user_id;
    std::deque<std::shared_ptr<const std::string>> m_queue;
    bool m_dropped = false;
};

} // namespace orvane::server
