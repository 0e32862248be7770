#include "core/utf8.h"

namespace orvane::server {

std::size_t utf16_length(std::string_view text) {
    std::size_t units = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80)
            ++units; // one per code point
        // For F0 9F 98 80 the lead byte counts twice and the other three not at all, which gives 2
        // units.
        if (c >= 0xF0)
            ++units; // beyond the basic plane: a surrogate pair
    }
    return units;
}

} // namespace orvane::server
