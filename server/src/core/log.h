#pragma once

#include <string_view>

namespace orvane::server {

// One line on standard error, prefixed with the program name. Never pass secrets here.
void log_line(std::string_view text);

} // namespace orvane::server
