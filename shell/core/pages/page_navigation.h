#pragma once

#include <string>
#include <string_view>

namespace orvane {

// The URL a window's webview loads: its catalogue page under the pages' origin.
std::string page_url(std::string_view page_origin, std::string_view page);

// Whether an app webview may navigate to `uri`: only within the pages' own origin, plus the
// blank and srcdoc documents that frames start with. Everything else is refused.
bool is_allowed_navigation(std::string_view uri, std::string_view page_origin);

} // namespace orvane
