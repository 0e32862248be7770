#include "core/pages/page_navigation.h"

namespace orvane {

std::string page_url(std::string_view page_origin, std::string_view page) {
    while (page.starts_with('/'))
        page.remove_prefix(1);
    return std::string(page_origin) + "/" + std::string(page);
}

bool is_allowed_navigation(std::string_view uri, std::string_view page_origin) {
    if (uri == "about:blank" || uri == "about:srcdoc")
        return true;
    if (!uri.starts_with(page_origin))
        return false;
    // The origin must end where the URL's authority ends: "app://localhost.evil" and
    // "app://localhost@evil" are other hosts.
    const std::string_view rest = uri.substr(page_origin.size());
    return rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#';
}

} // namespace orvane
