/*
 * Starts a server on a background thread over an in-process service. The port is read before that
 * thread starts, and a failed listen throws.
 */
#include "support/live_server.h"

#include <stdexcept>

namespace orvane::server::testing {

LiveServer::LiveServer(std::size_t connections_per_user, ConnectionPolicy policy)
    : m_hub(connections_per_user), m_service(std::make_unique<ServiceFixture>(m_hub, m_hub)) {
    m_server = std::make_unique<Server>(m_service->app(), m_hub,
                                        CorsPolicy(ServerOptions().allowed_origins), 2, policy);
    auto port = m_server->listen("127.0.0.1", 0);
    if (!port)
        throw std::runtime_error(port.error().text);
    m_port = *port;
    m_thread = std::thread([this] { m_server->run(); });
}

LiveServer::~LiveServer() {
    // Comes before the join, which waits for run() to return.
    m_server->stop();
    m_thread.join();
}

} // namespace orvane::server::testing
