#pragma once

#include "http/http_types.h"

#include <optional>

namespace orvane::server {

// The refusal of a live connection's upgrade request whose handshake headers do not hold
// (a missing Host, a missing or malformed Sec-WebSocket-Key, a missing or unknown
// Sec-WebSocket-Version), answered as the service's other refusals are; none when they hold.
std::optional<Response> handshake_refusal(const http::request_header<>& request);

} // namespace orvane::server
