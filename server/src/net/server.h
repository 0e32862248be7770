#pragma once

#include "core/outcome.h"
#include "http/cors.h"
#include "net/server_context.h"

#include <boost/asio/io_context.hpp>
#include <string>

namespace orvane::server {

// The listening socket and the threads that serve it.
class Server {
  public:
    Server(RequestHandler& handler, SharedState& hub, CorsPolicy cors);

    // Binds `host:port`; gives the bound port or refuses with the cause.
    Outcome<unsigned short> listen(const std::string& host, unsigned short port);

    // Serves on `threads` threads until SIGINT or SIGTERM.
    void run(unsigned threads);

    // Makes run() return; safe from any thread.
    void stop();

  private:
    boost::asio::io_context m_io;
    CorsPolicy m_cors;
    ServerContext m_context;
};

} // namespace orvane::server
