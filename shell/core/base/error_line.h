#pragma once

#include <string_view>

namespace orvane {

// Handlers that cannot return a failure (tray, window events, second launch, re-open)
// report it as one line on standard error: "orvane-chat: {message}".
void write_error_line(std::string_view message);

} // namespace orvane
