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

// A reply read from a socket.
Reply reply_of(const http::response<http::string_body>& response);
// A reply from the router; its body is read as a connection would send it.
Reply reply_of(Response response);

// The bytes a connection would send as `response`'s body.
std::string sent_body(Response& response);

} // namespace orvane::server::testing
