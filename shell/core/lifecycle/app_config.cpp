/*
 * Builds the base content security policy on the first call and returns that same constant object
 * from then on. The production host is fixed by a build setting, and a caller who wants to add
 * sources must work on a copy.
 */
#include "core/lifecycle/app_config.h"

#include "core/channel/ipc_protocol.h"

#ifndef ORVANE_API_HOST
#error "ORVANE_API_HOST must name the production API server's host (a build setting)"
#endif

namespace orvane {

const CspPolicy& content_security_policy() {
    // Initialising a function-local static is thread-safe, so concurrent first calls are fine.
    static const CspPolicy policy = [] {
        const std::string api_host = ORVANE_API_HOST;
        return CspPolicy{
            {"default-src", {"'self'"}},
            {"connect-src",
             {"'self'", std::string(k_ipc_origin), "https://" + api_host, "wss://" + api_host,
              "http://localhost:3001", "ws://localhost:3001"}},
            {"font-src", {"'self'", "data:"}},
            // Pictures and recordings come from the service too, the local one included.
            {"img-src", {"'self'", "data:", "blob:", "https:", "http://localhost:3001"}},
            {"media-src", {"'self'", "blob:", "https:", "http://localhost:3001"}},
            {"script-src", {"'self'"}},
            {"style-src", {"'self'", "'unsafe-inline'"}},
        };
    }();
    return policy;
}

} // namespace orvane
