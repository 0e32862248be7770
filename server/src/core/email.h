#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane::server {

// Trims, lower-cases ASCII and checks the shape of an address; none when it is not one.
std::optional<std::string> normalize_email(std::string_view email);

} // namespace orvane::server
