#pragma once

#include "core/outcome.h"
#include "core/work_pool.h"
#include "http/cors.h"
#include "http/limits.h"
#include "net/live_lanes.h"
#include "net/server_context.h"

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace orvane::server {

class Listener;

// How many connections the service holds at once, from one address and in all (beyond
// either, a new connection is closed as soon as it is accepted), and how long a request's
// headers may take.
struct ConnectionPolicy {
    std::size_t per_address = limits::k_connections_per_address;
    std::size_t total = limits::k_connections_total;
    std::chrono::milliseconds header_timeout = limits::k_header_timeout;
};

// The threads for heavy routes, and how many of their requests may wait for one; a request
// beyond that is refused with 503 at once.
inline constexpr unsigned k_heavy_workers = 3;
inline constexpr std::size_t k_heavy_queue = 8;

// The listening socket and the threads that serve it.
class Server {
  public:
    Server(RequestHandler& handler, SharedState& hub, CorsPolicy cors, unsigned threads,
           ConnectionPolicy policy = {});

    // Binds `host:port`; gives the bound port or refuses with the cause.
    Outcome<unsigned short> listen(const std::string& host, unsigned short port);

    // Serves on its threads until SIGINT, or SIGTERM for a rolling restart: it stops
    // accepting, tells live connections the service restarts, and returns once the requests
    // in flight are answered (or after a few seconds at most).
    void run();

    // Makes run() return; safe from any thread.
    void stop();

  private:
    void stop_for_restart();

    boost::asio::io_context m_io;
    unsigned m_threads;
    LiveLanes m_lanes;
    CorsPolicy m_cors;
    ConnectionPolicy m_policy;
    std::atomic<bool> m_stopping = false;
    // Closed before the io_context goes, so no heavy answer outlives the connections.
    WorkPool m_work;
    ServerContext m_context;
    std::shared_ptr<Listener> m_listener;
};

} // namespace orvane::server
