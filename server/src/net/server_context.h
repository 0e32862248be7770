#pragma once

namespace orvane::server {

class CorsPolicy;
class RequestHandler;
class SharedState;

// What every connection needs, owned by the Server.
struct ServerContext {
    RequestHandler& handler;
    SharedState& hub;
    const CorsPolicy& cors;
};

} // namespace orvane::server
