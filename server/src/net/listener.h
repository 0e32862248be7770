#pragma once

#include "net/server_context.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/error.hpp>
#include <memory>

namespace orvane::server {

// Accepts connections and hands each to its own HttpSession on its own strand.
class Listener : public std::enable_shared_from_this<Listener> {
  public:
    Listener(boost::asio::io_context& io, ServerContext context);

    // Binds and listens; gives the bound port (the chosen one when asked for port 0).
    boost::beast::error_code open(const boost::asio::ip::tcp::endpoint& endpoint,
                                  unsigned short& bound_port);
    void run();
    // Stops accepting; connections already accepted go on.
    void close();

  private:
    void do_accept();
    void on_accept(boost::beast::error_code error, boost::asio::ip::tcp::socket socket);

    boost::asio::io_context& m_io;
    boost::asio::ip::tcp::acceptor m_acceptor;
    ServerContext m_context;
};

} // namespace orvane::server
