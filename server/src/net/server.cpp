#include "net/server.h"

#include "core/outcome.h"
#include "net/listener.h"

#include <boost/asio/ip/address.hpp>
#include <boost/asio/signal_set.hpp>
#include <csignal>
#include <thread>
#include <vector>

namespace orvane::server {

namespace net = boost::asio;

Server::Server(RequestHandler& handler, SharedState& hub, CorsPolicy cors)
    : m_cors(std::move(cors)), m_context{handler, hub, m_cors} {}

Outcome<unsigned short> Server::listen(const std::string& host, unsigned short port) {
    boost::system::error_code error;
    const auto address = net::ip::make_address(host, error);
    if (error)
        return refuse(500, "bad host address " + host + ": " + error.message());
    auto listener = std::make_shared<Listener>(m_io, m_context);
    unsigned short bound = 0;
    error = listener->open({address, port}, bound);
    if (error)
        return refuse(500, "cannot listen on " + host + ":" + std::to_string(port) + ": " +
                               error.message());
    listener->run();
    return bound;
}

void Server::stop() {
    m_io.stop();
}

void Server::run(unsigned threads) {
    net::signal_set signals(m_io, SIGINT, SIGTERM);
    signals.async_wait([this](const boost::system::error_code&, int) { m_io.stop(); });
    std::vector<std::thread> workers;
    for (unsigned i = 1; i < threads; ++i)
        workers.emplace_back([this] { m_io.run(); });
    m_io.run();
    for (auto& worker : workers)
        worker.join();
}

} // namespace orvane::server
