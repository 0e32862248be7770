#pragma once

#include <atomic>
#include <chrono>

namespace orvane::server {

class CorsPolicy;
class LiveLanes;
class RequestHandler;
class SharedState;
class WorkPool;

// What every connection needs, owned by the Server.
struct ServerContext {
    RequestHandler& handler;
    SharedState& hub;
    LiveLanes& lanes;
    const CorsPolicy& cors;
    // Where heavy routes run (see Work).
    WorkPool& work;
    // Set when the service is stopping: each connection closes after its answer.
    const std::atomic<bool>& stopping;
    // A request's headers must arrive within this once they begin (for a new connection,
    // once it opens).
    std::chrono::milliseconds header_timeout;
};

} // namespace orvane::server
