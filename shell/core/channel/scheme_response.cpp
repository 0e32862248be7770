/*
 * Looks up the first header with the given name; sizes are compared first because strncasecmp
 * alone would accept a longer name.
 */
#include "core/channel/scheme_response.h"

#include <strings.h>

namespace orvane {

std::optional<std::string> SchemeResponse::header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (key.size() == name.size() && strncasecmp(key.data(), name.data(), name.size()) == 0) {
            return value;
        }
    }
    return std::nullopt;
}

} // namespace orvane
