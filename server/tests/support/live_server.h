#pragma once

// The real network layer in this process, on a free loopback port, over a ServiceFixture.

#include "net/server.h"
#include "net/shared_state.h"
#include "support/service_fixture.h"

#include <memory>
#include <thread>

namespace orvane::server::testing {

class LiveServer {
  public:
    explicit LiveServer(std::size_t connections_per_user = 4, ConnectionPolicy policy = {});
    ~LiveServer();

    unsigned short port() const { return m_port; }
    ServiceFixture& service() { return *m_service; }
    SharedState& hub() { return m_hub; }

  private:
    SharedState m_hub;
    std::unique_ptr<ServiceFixture> m_service;
    std::unique_ptr<Server> m_server;
    unsigned short m_port = 0;
    std::thread m_thread;
};

} // namespace orvane::server::testing
