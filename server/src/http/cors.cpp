/*
 * Answers cross-origin requests by matching the caller's Origin against a fixed list and adding
 * the CORS headers only on a match. A preflight reply goes through the same check as an ordinary
 * one.
 */
#include "http/cors.h"

#include <algorithm>

namespace orvane::server {

CorsPolicy::CorsPolicy(std::vector<std::string> allowed_origins)
    : m_allowed_origins(std::move(allowed_origins)) {}

bool CorsPolicy::allows(std::string_view origin) const {
    // Whole-string comparison: a different scheme, port, letter case or trailing slash is a
    // different origin.
    return std::find(m_allowed_origins.begin(), m_allowed_origins.end(), origin) !=
           m_allowed_origins.end();
}

void CorsPolicy::decorate(std::string_view origin, Response& response) const {
    // Set even for a refused origin, because the headers depend on Origin and a shared cache must
    // keep the replies apart.
    response.set(http::field::vary, "Origin");
    if (origin.empty() || !allows(origin))
        return;
    response.set(http::field::access_control_allow_origin, origin);
    response.set(http::field::access_control_allow_credentials, "true");
    response.set(http::field::access_control_expose_headers, "Content-Length, Content-Type");
}

Response CorsPolicy::preflight(std::string_view origin, unsigned version) const {
    Response response(http::status::no_content, version);
    decorate(origin, response);
    if (response.find(http::field::access_control_allow_origin) != response.end()) {
        response.set(http::field::access_control_allow_methods,
                     "GET, POST, PUT, PATCH, DELETE, OPTIONS");
        response.set(http::field::access_control_allow_headers,
                     "Authorization, Content-Type, X-File-Name");
        response.set(http::field::access_control_max_age, "600");
    }
    response.prepare_payload();
    return response;
}

} // namespace orvane::server
