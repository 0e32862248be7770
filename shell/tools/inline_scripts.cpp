/*
 * Scans a page from left to right and collects views of its script text, without building a DOM.
 * Each round finds an opening tag, its end and then the closing tag, and resumes after that, so
 * tag-like text inside a script is not taken for another element. The views point into the
 * caller's buffer, which must outlive them.
 */
#include "tools/inline_scripts.h"

#include <algorithm>
#include <cctype>

namespace orvane::tools {

namespace {

char lower(char c) {
    // std::tolower is undefined for negative values other than EOF, and a plain char holding a
    // non-ASCII byte can be negative.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

std::size_t find_ignoring_case(std::string_view text, std::string_view needle, std::size_t from) {
    // Clamping `from` keeps the start iterator within the text; a start at the very end finds
    // nothing and gives npos.
    const auto it = std::search(
        text.begin() + static_cast<std::ptrdiff_t>(std::min(from, text.size())), text.end(),
        needle.begin(), needle.end(), [](char a, char b) { return lower(a) == lower(b); });
    return it == text.end() ? std::string_view::npos : static_cast<std::size_t>(it - text.begin());
}

bool is_name_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
}

// Whether the attributes of an opening tag (the text between "<script" and ">") include
// `src`, skipping quoted values so "data-x='src'" does not count.
bool has_src_attribute(std::string_view attributes) {
    std::size_t i = 0;
    while (i < attributes.size()) {
        const char c = attributes[i];
        if (c == '"' || c == '\'') {
            const auto close = attributes.find(c, i + 1);
            // An unclosed quote swallows the rest of the attributes, which ends the loop.
            i = close == std::string_view::npos ? attributes.size() : close + 1;
            continue;
        }
        if (is_name_char(c)) {
            // The whole run is read before comparing, so data-src is one eight-character name and
            // does not match.
            const std::size_t start = i;
            while (i < attributes.size() && is_name_char(attributes[i])) {
                ++i;
            }
            const std::string_view name = attributes.substr(start, i - start);
            if (name.size() == 3 && lower(name[0]) == 's' && lower(name[1]) == 'r' &&
                lower(name[2]) == 'c') {
                return true;
            }
            continue;
        }
        ++i;
    }
    return false;
}

// Finds the end of an opening tag, skipping quoted attribute values that may hold ">".
std::size_t tag_end(std::string_view html, std::size_t from) {
    for (std::size_t i = from; i < html.size(); ++i) {
        if (html[i] == '"' || html[i] == '\'') {
            const auto close = html.find(html[i], i + 1);
            if (close == std::string_view::npos) {
                return std::string_view::npos;
            }
            // The loop's own increment then steps past the closing quote.
            i = close;
        } else if (html[i] == '>') {
            return i;
        }
    }
    return std::string_view::npos;
}

} // namespace

std::vector<std::string_view> inline_scripts(std::string_view html) {
    std::vector<std::string_view> scripts;
    std::size_t at = 0;
    while ((at = find_ignoring_case(html, "<script", at)) != std::string_view::npos) {
        const std::size_t attributes_start = at + 7;
        // "<scripts>" or "<script-x>" is another element.
        if (attributes_start < html.size() && is_name_char(html[attributes_start])) {
            at = attributes_start;
            continue;
        }
        const std::size_t open_end = tag_end(html, attributes_start);
        if (open_end == std::string_view::npos) {
            break;
        }
        const std::size_t close = find_ignoring_case(html, "</script", open_end + 1);
        if (close == std::string_view::npos) {
            break;
        }
        if (!has_src_attribute(html.substr(attributes_start, open_end - attributes_start))) {
            // For an empty element at offset 0 with no attributes, open_end is 7 and close is 8,
            // so an empty view is still added.
            scripts.push_back(html.substr(open_end + 1, close - open_end - 1));
        }
        at = close + 8;
    }
    return scripts;
}

} // namespace orvane::tools
