#include "core/words.h"

#include <array>
#include <cstdint>

namespace orvane::server {
namespace {

// Latin-1 Supplement and Latin Extended-A letters (U+00C0 to U+017F) without their marks,
// in lower case; an empty entry is a sign, not a letter.
constexpr std::array<std::string_view, 0x180 - 0xC0> k_latin_folds{
    // U+00C0
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    // U+00D0
    "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "ss",
    // U+00E0
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
    // U+00F0
    "d", "n", "o", "o", "o", "o", "o", "", "o", "u", "u", "u", "u", "y", "th", "y",
    // U+0100
    "a", "a", "a", "a", "a", "a", "c", "c", "c", "c", "c", "c", "c", "c", "d", "d",
    // U+0110
    "d", "d", "e", "e", "e", "e", "e", "e", "e", "e", "e", "e", "g", "g", "g", "g",
    // U+0120
    "g", "g", "g", "g", "h", "h", "h", "h", "i", "i", "i", "i", "i", "i", "i", "i",
    // U+0130
    "i", "i", "ij", "ij", "j", "j", "k", "k", "k", "l", "l", "l", "l", "l", "l", "l",
    // U+0140
    "l", "l", "l", "n", "n", "n", "n", "n", "n", "n", "n", "n", "o", "o", "o", "o",
    // U+0150
    "o", "o", "oe", "oe", "r", "r", "r", "r", "r", "r", "s", "s", "s", "s", "s", "s",
    // U+0160
    "s", "s", "t", "t", "t", "t", "t", "t", "u", "u", "u", "u", "u", "u", "u", "u",
    // U+0170
    "u", "u", "u", "u", "w", "w", "y", "y", "y", "z", "z", "z", "z", "z", "z", "s"};

// Decodes the code point at `text[i]` (valid UTF-8) and says how many bytes it took.
char32_t decode(std::string_view text, std::size_t i, std::size_t& length) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    unsigned char lead = byte(0);
    if (lead < 0x80) {
        length = 1;
        return lead;
    }
    if (lead < 0xE0) {
        length = 2;
        return (char32_t(lead & 0x1F) << 6) | (byte(1) & 0x3F);
    }
    if (lead < 0xF0) {
        length = 3;
        return (char32_t(lead & 0x0F) << 12) | (char32_t(byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
    }
    length = 4;
    return (char32_t(lead & 0x07) << 18) | (char32_t(byte(1) & 0x3F) << 12) |
           (char32_t(byte(2) & 0x3F) << 6) | (byte(3) & 0x3F);
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Signs that end a word: ASCII and Latin-1 punctuation, combining marks aside, general and
// CJK punctuation, the full-width forms of ASCII signs, emoji, and the replacement
// character that stands for bytes that were not UTF-8.
bool is_separator(char32_t c) {
    if (c < 0x80)
        return !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
    if (c < 0xC0)
        return c != 0xAA && c != 0xB5 && c != 0xBA;
    if (c == 0xD7 || c == 0xF7)
        return true;
    return (c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F) ||
           (c >= 0xFF00 && c <= 0xFF0F) || (c >= 0xFF1A && c <= 0xFF20) ||
           (c >= 0xFF3B && c <= 0xFF40) || (c >= 0xFF5B && c <= 0xFF65) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0x1F000 && c <= 0x1FAFF) || c == 0xFEFF ||
           (c >= 0xFFF0 && c <= 0xFFFF);
}

// Combining marks are dropped, as the engines' accent folding does.
bool is_mark(char32_t c) {
    return c >= 0x300 && c <= 0x36F;
}

void append_folded(std::string& out, char32_t c) {
    if (c >= 'A' && c <= 'Z')
        c += 'a' - 'A';
    if (c >= 0xC0 && c < 0x180) {
        out += k_latin_folds[c - 0xC0];
        return;
    }
    const bool greek_capital = c >= 0x391 && c <= 0x3A9;
    const bool cyrillic_capital = c >= 0x410 && c <= 0x42F;
    if (greek_capital || cyrillic_capital)
        c += 0x20;
    else if (c >= 0x400 && c <= 0x40F) // Cyrillic capitals with marks
        c += 0x50;
    append_utf8(out, c);
}

} // namespace

std::vector<Word> words_of(std::string_view text) {
    std::vector<Word> words;
    std::size_t units = 0;
    bool in_word = false;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        char32_t c = decode(text, i, length);
        i += length;
        std::size_t width = c >= 0x10000 ? 2 : 1;
        if (is_separator(c)) {
            in_word = false;
        } else if (!is_mark(c)) {
            if (!in_word)
                words.push_back(Word{{}, units, units});
            in_word = true;
            append_folded(words.back().folded, c);
            words.back().end = units + width;
        } else if (in_word) {
            words.back().end = units + width;
        }
        units += width;
    }
    return words;
}

} // namespace orvane::server
