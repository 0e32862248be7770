/*
 * Turns percent escapes back into bytes in one left-to-right pass that both public functions
 * share. They differ only in what a "%" that starts no escape does: it is copied as it stands, or
 * it ends the pass with no result.
 */
#include "common/percent_decode.h"

namespace orvane::common {

namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

enum class BrokenEscapes { Kept, Refused };

std::optional<std::string> decode(std::string_view text, BrokenEscapes broken) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            const int high = i + 2 < text.size() ? hex_value(text[i + 1]) : -1;
            const int low = i + 2 < text.size() ? hex_value(text[i + 2]) : -1;
            if (high >= 0 && low >= 0) {
                out.push_back(static_cast<char>(high * 16 + low));
                // Steps over both digits, so decoded output is never decoded again: "%2541" gives
                // "%41", not "A".
                i += 2;
                continue;
            }
            if (broken == BrokenEscapes::Refused)
                return std::nullopt;
        }
        out.push_back(text[i]);
    }
    return out;
}

} // namespace

std::string percent_decode(std::string_view text) {
    // Kept never yields nullopt, so there is always a string to take.
    return *decode(text, BrokenEscapes::Kept);
}

std::optional<std::string> percent_decode_strict(std::string_view text) {
    return decode(text, BrokenEscapes::Refused);
}

} // namespace orvane::common
