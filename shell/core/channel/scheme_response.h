#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvane {

// An answer to a request on one of the shell's own schemes. The platform layer copies it
// into the webview's response as is: status, headers (Content-Type always among them) and
// body bytes.
struct SchemeResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The value of a header, matched without regard to case.
    std::optional<std::string> header(std::string_view name) const;
};

} // namespace orvane
