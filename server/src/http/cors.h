#pragma once

#include "http/http_types.h"

#include <string>
#include <string_view>
#include <vector>

namespace orvane::server {

// Cross-origin access, with credentials, for the configured page origins only.
class CorsPolicy {
  public:
    explicit CorsPolicy(std::vector<std::string> allowed_origins);

    bool allows(std::string_view origin) const;

    // Adds the allow headers to `response` when the request's Origin is allowed. `origin` is
    // empty when the request had none.
    void decorate(std::string_view origin, Response& response) const;

    // The answer to an OPTIONS preflight: 204, with the allow headers only for an allowed
    // origin (the browser then refuses the real request itself).
    Response preflight(std::string_view origin, unsigned version) const;

  private:
    std::vector<std::string> m_allowed_origins;
};

} // namespace orvane::server
