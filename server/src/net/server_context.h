#pragma once

#include <atomic>

namespace orvane::server {

class CorsPolicy;
class RequestHandler;
class SharedState;

// What every connection needs, owned by the Server.
struct ServerContext {
    RequestHandler& handler;
    SharedState& hub;
    const CorsPolicy& cors;
    // Set when the service is stopping: each connection closes after its answer.
    const std::atomic<bool>& stopping;
};

} // namespace orvane::server
