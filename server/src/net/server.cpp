#include "net/server.h"

#include "core/outcome.h"
#include "net/listener.h"
#include "net/shared_state.h"

#include <algorithm>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/signal_set.hpp>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>
#include <vector>

namespace orvane::server {

namespace net = boost::asio;

namespace {

constexpr auto k_stop_limit = std::chrono::seconds(5);

} // namespace

Server::Server(RequestHandler& handler, SharedState& hub, CorsPolicy cors, unsigned threads,
               ConnectionPolicy policy)
    : m_threads(std::max(threads, 1U)), m_lanes(m_io, m_threads), m_cors(std::move(cors)),
      m_policy(policy), m_work(k_heavy_workers, k_heavy_queue),
      m_context{handler, hub, m_lanes, m_cors, m_work, m_stopping, policy.header_timeout} {}

Outcome<unsigned short> Server::listen(const std::string& host, unsigned short port) {
    boost::system::error_code error;
    const auto address = net::ip::make_address(host, error);
    if (error)
        return refuse(500, "bad host address " + host + ": " + error.message());
    auto listener = std::make_shared<Listener>(
        m_io, m_context, ConnectionLimits(m_policy.per_address, m_policy.total));
    unsigned short bound = 0;
    error = listener->open({address, port}, bound);
    if (error)
        return refuse(500, "cannot listen on " + host + ":" + std::to_string(port) + ": " +
                               error.message());
    listener->run();
    m_listener = std::move(listener);
    return bound;
}

void Server::stop() {
    m_io.stop();
}

void Server::stop_for_restart() {
    m_stopping = true;
    if (m_listener)
        m_listener->close();
    m_context.hub.end_all_for_restart();
}

void Server::run() {
    std::mutex mutex;
    std::condition_variable changed;
    bool restarting = false;
    bool done = false;
    net::signal_set signals(m_io, SIGINT, SIGTERM);
    signals.async_wait([&](const boost::system::error_code& error, int signal) {
        if (error || signal == SIGINT)
            return m_io.stop();
        stop_for_restart();
        {
            std::scoped_lock lock(mutex);
            restarting = true;
        }
        changed.notify_all();
    });
    // A client that keeps its connection open without asking anything does not hold up a
    // restart for long.
    std::thread deadline([&] {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return done || restarting; });
        if (!changed.wait_for(lock, k_stop_limit, [&] { return done; }))
            m_io.stop();
    });
    std::vector<std::thread> workers;
    for (unsigned i = 1; i < m_threads; ++i)
        workers.emplace_back([this] { m_io.run(); });
    m_io.run();
    for (auto& worker : workers)
        worker.join();
    {
        std::scoped_lock lock(mutex);
        done = true;
    }
    changed.notify_all();
    deadline.join();
}

} // namespace orvane::server
