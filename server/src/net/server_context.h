#pragma once

namespace orvane::server {

class App;
class CorsPolicy;
class SharedState;

// What every connection needs, owned by the Server.
struct ServerContext {
    App& app;
    SharedState& hub;
    const CorsPolicy& cors;
};

} // namespace orvane::server
