#include "core/dispatch/page_permissions.h"

#include "core/windows/window_catalogue.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace orvane {

namespace {

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::ranges::equal(text.substr(0, prefix.size()), prefix, [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

bool is_http_url(std::string_view url) {
    return starts_with_ignoring_case(url, "https://") || starts_with_ignoring_case(url, "http://");
}

} // namespace

Error call_not_allowed(std::string_view name) {
    return fail("Not allowed to call " + std::string(name));
}

Result<void> check_page_permission(PageScope scope, std::string_view name,
                                   std::string_view window_label, const nlohmann::json& args) {
    if (find_window_record(window_label) == nullptr) {
        return call_not_allowed(name);
    }
    if (scope == PageScope::app_pages_http_url) {
        const auto url = args.find("url");
        const std::string text =
            url != args.end() && url->is_string() ? url->get<std::string>() : "";
        if (!is_http_url(text)) {
            return fail("Not allowed to open url " + text);
        }
    }
    return {};
}

} // namespace orvane
