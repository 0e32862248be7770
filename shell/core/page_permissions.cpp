#include "core/page_permissions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

namespace orvane {

namespace {

enum class Scope { None, HttpUrl };

struct Permission {
    std::string_view operation;
    Scope scope = Scope::None;
};

constexpr std::array<std::string_view, 3> kAllWindows = {"bubble", "monitor", "panel"};

constexpr std::array kPermissions = {
    Permission{"shell.listen"},         Permission{"shell.unlisten"},
    Permission{"shell.start_dragging"}, Permission{"shell.open_url", Scope::HttpUrl},
    Permission{"shell.reveal"},
};

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::ranges::equal(text.substr(0, prefix.size()), prefix, [](char a, char b) {
               // Only the text's character is lowered, so prefixes must be given in lower case.
               // The cast matters because std::tolower is undefined for most negative values.
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

bool is_http_url(std::string_view url) {
    return starts_with_ignoring_case(url, "https://") || starts_with_ignoring_case(url, "http://");
}

} // namespace

Result<void> check_page_permission(std::string_view name, std::string_view window_label,
                                   const nlohmann::json& args) {
    const auto permission = std::ranges::find(kPermissions, name, &Permission::operation);
    if (permission == kPermissions.end() ||
        std::ranges::find(kAllWindows, window_label) == kAllWindows.end()) {
        return fail("Not allowed to call " + std::string(name));
    }
    if (permission->scope == Scope::HttpUrl) {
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
