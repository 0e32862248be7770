/*
 * Makes arbitrary bytes valid UTF-8 and measures valid text in UTF-16 units. valid_utf8 walks from
 * the front, copying each sequence that sequence_length accepts and replacing a single byte where
 * it accepts none. utf16_length looks at lead bytes without checking them, so text must be cleaned
 * before it is measured.
 */
#include "core/utf8.h"

namespace orvane::server {
namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";

// Length of the valid sequence starting at `text[0]`, or 0 when it is not valid.
std::size_t sequence_length(std::string_view text) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // The bounds test comes first, so a sequence cut off at the end counts as invalid and is not
    // read past.
    auto continuation = [&](std::size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
    unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(1) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuation(1) || !continuation(2))
            return 0;
        if (lead == 0xE0 && byte(1) < 0xA0)
            return 0; // overlong
        if (lead == 0xED && byte(1) > 0x9F)
            return 0; // surrogate
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3))
            return 0;
        if (lead == 0xF0 && byte(1) < 0x90)
            return 0; // overlong
        if (lead == 0xF4 && byte(1) > 0x8F)
            return 0; // above U+10FFFF
        return 4;
    }
    return 0;
}

} // namespace

std::string valid_utf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        std::size_t length = sequence_length(text);
        if (length == 0) {
            out.append(replacement);
            // Dropping one byte keeps the valid text that follows a broken sequence: E2 82 41
            // gives two replacements and then "A".
            text.remove_prefix(1);
        } else {
            out.append(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    return out;
}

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
