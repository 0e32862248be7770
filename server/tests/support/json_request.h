#pragma once

// The request a client of the service sends: a JSON body, signed in by a bearer token.

#include "http/http_types.h"

#include <nlohmann/json.hpp>
#include <string>

namespace orvane::server::testing {

// `body` goes as application/json unless it is null; `token` goes as a bearer token unless
// it is empty.
Request json_request(http::verb method, const std::string& target, const std::string& token,
                     const nlohmann::json& body);

} // namespace orvane::server::testing
