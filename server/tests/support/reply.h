#pragma once

#include "http/http_types.h"

#include <nlohmann/json.hpp>
#include <string>

namespace orvane::server::testing {

// A reply as tests read it, whether it came through the router or over a socket.
struct Reply {
    int status = 0;
    // The parsed body when the reply is JSON; null otherwise.
    nlohmann::json json;
    std::string body;
    http::fields headers;

    std::string content_type() const { return std::string(headers[http::field::content_type]); }
};

Reply reply_of(const Response& response);

} // namespace orvane::server::testing
