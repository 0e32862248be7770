#pragma once

#include <boost/beast/http.hpp>

namespace orvane::server {

namespace http = boost::beast::http;

// Every request reaches the routes with its whole body in memory; the session has already
// held it to the route's size limit while reading.
using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

} // namespace orvane::server
