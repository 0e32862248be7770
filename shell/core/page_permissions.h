#pragma once

#include "platform/result.h"

#include <string_view>

#include <nlohmann/json.hpp>

namespace orvane {

// Whether the page of the window `window_label` may call the built-in operation `name`
// with `args`. Every allowed operation is open to the three windows alike; opening a URL
// is limited to http and https. Anything not in the table is refused.
Result<void> check_page_permission(std::string_view name, std::string_view window_label,
                                   const nlohmann::json& args);

} // namespace orvane
