#pragma once

#include <cstddef>
#include <string_view>

namespace orvane::server {

// Length as a browser counts it (UTF-16 code units), for limits the client also applies.
// `text` must be valid UTF-8.
std::size_t utf16_length(std::string_view text);

} // namespace orvane::server
