#pragma once

#include "platform/result.h"

#include <string_view>

#include <nlohmann/json.hpp>

namespace orvane {

// Who may make a call on the command channel; every command and built-in operation names
// its scope in its table.
enum class PageScope {
    // The page of any window of the catalogue.
    app_pages,
    // The same, and only for an http or https `url` argument.
    app_pages_http_url,
};

// Whether the page of the window `window_label` may make the call `name` with `args` under
// `scope`. Refusals: "Not allowed to call {name}", "Not allowed to open url {url}".
Result<void> check_page_permission(PageScope scope, std::string_view name,
                                   std::string_view window_label, const nlohmann::json& args);

// The refusal of a call outside every table and scope.
Error call_not_allowed(std::string_view name);

} // namespace orvane
