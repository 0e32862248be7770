#pragma once

#include "http/http_types.h"
#include "net/request_handler.h"
#include "net/server_context.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/system_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace orvane::server {

// One live connection of a user whose token was accepted before the handshake. It follows
// its token: it ends when the token expires or when the hub ends it (sign-out, lost chat).
// Frames go out through one queue; a client that lets the queue fill up is dropped.
class WebsocketSession : public std::enable_shared_from_this<WebsocketSession> {
  public:
    WebsocketSession(boost::asio::ip::tcp::socket&& socket, ServerContext context, LiveUser user,
                     std::string token);
    ~WebsocketSession();

    void run(http::request<http::empty_body> request, boost::beast::flat_buffer buffer);

    // Queues one text frame; safe from any thread.
    void send(std::shared_ptr<const std::string> frame);

    // Closes the connection with `code` (the policy code when its sign-in no longer holds,
    // the restart code when the service stops); nothing queued or sent later goes out. Safe
    // from any thread.
    void end(boost::beast::websocket::close_code code =
                 boost::beast::websocket::close_code::policy_error);

  private:
    void on_accept(boost::beast::error_code error);
    void on_end(boost::beast::websocket::close_code code);
    void close_with(boost::beast::websocket::close_code code, const char* reason);
    void do_read();
    void on_read(boost::beast::error_code error, std::size_t bytes);
    void on_send(std::shared_ptr<const std::string> frame);
    void do_write();
    void on_write(boost::beast::error_code error, std::size_t bytes);
    // Stops sending: forgets the frames not yet being written.
    void stop_sending();

    boost::beast::websocket::stream<boost::beast::tcp_stream> m_ws;
    boost::beast::flat_buffer m_buffer;
    ServerContext m_context;
    LiveUser m_user;
    std::string m_token;
    boost::asio::system_timer m_expiry;
    bool m_joined = false;
    // The handshake has finished; a close before then would go out as a client's frame.
    bool m_handshake_done = false;
    // An end asked for during the handshake, carried out once it finishes.
    std::optional<boost::beast::websocket::close_code> m_end_after_handshake;
    // Frames wait in the queue until the handshake is done.
    bool m_accepted = false;
    std::deque<std::shared_ptr<const std::string>> m_queue;
    // The front of the queue is being written.
    bool m_writing = false;
    // Dropped for falling behind or ended: nothing more is sent.
    bool m_stopped = false;
};

} // namespace orvane::server
