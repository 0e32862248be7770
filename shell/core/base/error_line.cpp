/*
 * Prints by explicit length, since a string_view need not end in a null character.
 */
#include "core/base/error_line.h"

#include <cstdio>

namespace orvane {

void write_error_line(std::string_view message) {
    std::fprintf(stderr, "orvane-chat: %.*s\n", static_cast<int>(message.size()), message.data());
}

} // namespace orvane
