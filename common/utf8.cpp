/*
 * Checks, decodes, repairs and encodes UTF-8. The three readers share decode_next: each takes one
 * sequence off the front, acts on whether it was valid, and drops the bytes taken. As they share
 * it, they agree on what is invalid and how far a bad sequence reaches.
 */
#include "common/utf8.h"

#include <optional>

namespace orvane::common {

namespace {

constexpr char32_t k_replacement = 0xFFFD;

struct Decoded {
    // Empty when the bytes taken are no valid sequence.
    std::optional<char32_t> value;
    // At least 1, so the loops that drop this many bytes always advance.
    std::size_t taken = 0;
};

// Reads the sequence at the start of non-empty `bytes`; a bad one takes its maximal valid
// prefix, or one byte.
Decoded decode_next(std::string_view bytes) {
    const auto lead = static_cast<unsigned char>(bytes[0]);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    char32_t value = 0;
    // The range allowed for the next byte. Some leads narrow it for the second byte: after 0xED,
    // 0xA0 is refused, so ED A0 80 counts as three bad single bytes.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // overlong below
        high = lead == 0xED ? 0x9F : 0xBF; // surrogates above
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;  // overlong below
        high = lead == 0xF4 ? 0x8F : 0xBF; // past U+10FFFF above
    } else {
        // A continuation byte, 0xC0, 0xC1 or anything above 0xF4 can start no sequence.
        return {std::nullopt, 1};
    }
    std::size_t taken = 1;
    for (; taken < length && taken < bytes.size(); ++taken) {
        const auto next = static_cast<unsigned char>(bytes[taken]);
        if (next < low || next > high)
            break;
        // Each further byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = (value << 6) | (next & 0x3F);
        // The narrowed range applies to the second byte alone.
        low = 0x80;
        high = 0xBF;
    }
    // Cut short by the end or by a byte out of range; that byte is not taken and is read afresh as
    // a possible lead.
    if (taken != length)
        return {std::nullopt, taken};
    return {value, taken};
}

} // namespace

bool is_valid_utf8(std::string_view bytes) {
    while (!bytes.empty()) {
        const Decoded next = decode_next(bytes);
        if (!next.value)
            return false;
        bytes.remove_prefix(next.taken);
    }
    return true;
}

std::u32string decode_utf8(std::string_view bytes) {
    std::u32string out;
    // Each step takes at least one byte and adds one code point, so this is enough.
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const Decoded next = decode_next(bytes);
        out.push_back(next.value.value_or(k_replacement));
        bytes.remove_prefix(next.taken);
    }
    return out;
}

std::string encode_utf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            // U+00E9 becomes C3 A9: the top bits 3 go into the lead and the low six, 0x29, into
            // the second byte.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::string utf8_lossy(std::string_view bytes) {
    std::string out;
    // A starting size only: one bad byte grows into three.
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const Decoded next = decode_next(bytes);
        out.append(next.value ? bytes.substr(0, next.taken) : "\xEF\xBF\xBD");
        bytes.remove_prefix(next.taken);
    }
    return out;
}

} // namespace orvane::common
