#include "core/downloads/download_name.h"

#include "common/percent_decode.h"
#include "common/utf8.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace orvane {

namespace {

bool valid_header_byte(char c) {
    return c == '\t' || (c >= 0x20 && c <= 0x7E);
}

bool is_control(char32_t c) {
    return c <= 0x1F || (c >= 0x7F && c <= 0x9F);
}

bool is_reserved(char32_t c) {
    constexpr std::u32string_view k_reserved = U"<>:\"|?*";
    return k_reserved.find(c) != std::u32string_view::npos;
}

// Characters that draw nothing but change how the text around them shows: the format
// characters (general category Cf), among them the bidirectional overrides and isolates
// that can turn "fdp.exe" into something that reads as ".pdf".
bool is_invisible_format(char32_t c) {
    constexpr std::array<std::pair<char32_t, char32_t>, 21> k_ranges{{
        {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
        {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
        {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
        {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
        {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
        {0xE0020, 0xE007F},
    }};
    return std::any_of(k_ranges.begin(), k_ranges.end(),
                       [c](const auto& range) { return c >= range.first && c <= range.second; });
}

// The White_Space property of Unicode.
bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
           c == 0x205F || c == 0x3000;
}

template <typename Predicate> std::u32string_view trim(std::u32string_view text, Predicate drop) {
    while (!text.empty() && drop(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && drop(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::string_view utf8_prefix(std::string_view text, std::size_t max_bytes) {
    if (text.size() <= max_bytes)
        return text;
    std::size_t end = max_bytes;
    // A continuation byte (10xxxxxx) at the cut means the cut splits a character.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

Result<std::string> download_file_name(std::string_view header_value) {
    if (!std::all_of(header_value.begin(), header_value.end(), valid_header_byte))
        return fail("Missing file name.");

    const std::u32string decoded = common::decode_utf8(common::percent_decode(header_value));
    std::u32string_view last(decoded);
    if (const auto slash = last.find_last_of(U"/\\"); slash != std::u32string_view::npos)
        last.remove_prefix(slash + 1);

    std::u32string cleaned;
    cleaned.reserve(last.size());
    for (const char32_t c : last) {
        if (is_invisible_format(c))
            continue;
        cleaned.push_back(is_control(c) || is_reserved(c) ? U'_' : c);
    }

    std::u32string_view name = trim(std::u32string_view(cleaned), is_white_space);
    name = trim(name, [](char32_t c) { return c == U'.'; });
    if (name.empty())
        return std::string("download");
    const std::string cut = common::encode_utf8(name.substr(0, k_download_name_limit));
    return std::string(utf8_prefix(cut, k_file_name_byte_limit));
}

} // namespace orvane
