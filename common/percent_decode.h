#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane::common {

// Decodes each "%XY" (two hex digits, either case) once; a "%" that starts no such escape
// stays as it is.
std::string percent_decode(std::string_view text);

// Decodes as `percent_decode` does but refuses text holding a "%" that starts no escape.
std::optional<std::string> percent_decode_strict(std::string_view text);

} // namespace orvane::common
