#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/outcome.h"
#include "storage/chat_store.h"

namespace orvane::server::chat {

// The longest search, as the browser counts it.
inline constexpr std::size_t k_search_max_length = 200;

// What a person typed into search, read as terms: each word on its own, "quoted words" as a
// phrase, and the last word also as the start of a longer one while it is still being typed.
struct SearchText {
    std::vector<SearchTerm> terms;
    std::string name_text; // what attachment names are searched for
};

// Refuses (400) a search without words or longer than k_search_max_length.
Outcome<SearchText> read_search(std::string_view typed);

// Where the terms stand in `body`, in UTF-16 code units, in order and never overlapping.
struct MatchRange {
    std::size_t start = 0;
    std::size_t end = 0;
};
std::vector<MatchRange> matched_ranges(std::string_view body, const std::vector<SearchTerm>& terms);

} // namespace orvane::server::chat
