#pragma once

#include "http/reply_body.h"

#include <boost/beast/http.hpp>

namespace orvane::server {

namespace http = boost::beast::http;

// A request reaches its route with its whole body in memory, held to the route's size limit
// while reading; an upload's body instead went to disk as it arrived (see UploadFormReader).
using Request = http::request<http::string_body>;
// A reply carries text, or a file sent from disk (see ReplyBody).
using Response = http::response<ReplyBody>;

} // namespace orvane::server
