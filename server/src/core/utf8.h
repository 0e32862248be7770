#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane::server {

// `text` with every invalid UTF-8 sequence replaced by U+FFFD, so it can go into JSON.
std::string valid_utf8(std::string_view text);

// Length as a browser counts it (UTF-16 code units), for limits the client also applies.
// `text` must be valid UTF-8.
std::size_t utf16_length(std::string_view text);

} // namespace orvane::server
