#pragma once

#include <boost/beast/core/error.hpp>
#include <string_view>

namespace orvane::server {

// Logs a failed network operation, except the expected ends of a connection (cancelled,
// closed, reset, timed out, or closed by the client halfway through a request), which are
// routine: logging them would let any client fill the log.
void fail(boost::beast::error_code error, std::string_view what);

} // namespace orvane::server
