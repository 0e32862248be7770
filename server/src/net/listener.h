#pragma once

#include "net/connection_limits.h"
#include "net/server_context.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/error.hpp>
#include <chrono>
#include <memory>

namespace orvane::server {

// Accepts connections within `limits` and hands each to its own HttpSession on its own
// strand; one over them is closed at once.
class Listener : public std::enable_shared_from_this<Listener> {
  public:
    Listener(boost::asio::io_context& io, ServerContext context, ConnectionLimits limits);

    // Binds and listens; gives the bound port (the chosen one when asked for port 0).
    boost::beast::error_code open(const boost::asio::ip::tcp::endpoint& endpoint,
                                  unsigned short& bound_port);
    void run();
    // Stops accepting; connections already accepted go on.
    void close();

  private:
    void do_accept();
    void on_accept(boost::beast::error_code error, boost::asio::ip::tcp::socket socket);
    void start_session(boost::asio::ip::tcp::socket socket);
    // Waits before accepting again after `error`.
    void pause(boost::beast::error_code error);

    boost::asio::io_context& m_io;
    boost::asio::ip::tcp::acceptor m_acceptor;
    ServerContext m_context;
    ConnectionLimits m_limits;
    boost::asio::steady_timer m_retry;
    std::chrono::milliseconds m_pause;
    // Accepting has failed since the last connection accepted, and the log says so.
    bool m_failing = false;
};

} // namespace orvane::server
