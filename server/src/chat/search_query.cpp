/*
 * Parses typed search text into terms and finds where those terms occur in a message. Both sides
 * are split by words_of and compared in folded form, so they must keep using the same splitting. A
 * term is one word or a quoted phrase, and its last word may match as a prefix; read_search sets
 * that flag and matched_ranges honours it.
 */
#include "chat/search_query.h"

#include <algorithm>
#include <array>

#include "common/utf8.h"
#include "core/utf8.h"
#include "core/words.h"
#include "http/body_members.h"

namespace orvane::server::chat {
namespace {

// Straight and typographic double quotes all open or close a phrase.
constexpr std::array<std::string_view, 4> k_quotes{"\"", "\u201C", "\u201D", "\u201E"};

// The length of the quote `text` starts with, or 0.
std::size_t quote_at(std::string_view text) {
    // The quotes differ in byte length, so the caller advances by the size returned here rather
    // than by one.
    for (std::string_view quote : k_quotes)
        if (text.starts_with(quote))
            return quote.size();
    return 0;
}

std::vector<std::string> folded(const std::vector<Word>& words) {
    std::vector<std::string> out;
    for (const Word& word : words)
        out.push_back(word.folded);
    return out;
}

bool word_matches(const Word& word, const std::string& term_word, bool prefix) {
    return prefix ? word.folded.starts_with(term_word) : word.folded == term_word;
}

} // namespace

Outcome<SearchText> read_search(std::string_view typed) {
    // Invalid UTF-8 is replaced before the length is measured, so the limit applies to the text
    // actually searched.
    const std::string text = common::utf8_lossy(trimmed(typed));
    if (utf16_length(text) > k_search_max_length)
        return refuse(400, "A search can be at most 200 characters.");
    SearchText search;
    std::string segment;
    bool quoted = false;
    auto close_segment = [&](bool last) {
        auto words = words_of(segment);
        // A quoted segment becomes one term whose words must be adjacent; an unquoted one gives a
        // term per word, of which only the final one can be a prefix. `"red car" blu` gives the
        // phrase red car, matched exactly, and blu as a prefix.
        if (quoted && !words.empty()) {
            search.terms.push_back({folded(words), last});
        } else {
            for (std::size_t i = 0; i < words.size(); ++i)
                search.terms.push_back({{words[i].folded}, last && i + 1 == words.size()});
        }
        // Gathers the text without its quotes, including segments that hold no words.
        search.name_text += segment;
        segment.clear();
    };
    for (std::size_t i = 0; i < text.size();) {
        if (std::size_t quote = quote_at(std::string_view(text).substr(i))) {
            // Ends the segment under the old quoted state, so this must come before the toggle.
            close_segment(false);
            quoted = !quoted;
            i += quote;
        } else {
            segment += text[i++];
        }
    }
    // The last word is still being typed unless a quote closed it.
    close_segment(!segment.empty());
    // Input made up only of quotes or other characters without words ends here.
    if (search.terms.empty())
        return refuse(400, "Type a word to search for.");
    search.name_text = trimmed(search.name_text);
    return search;
}

std::vector<MatchRange> matched_ranges(std::string_view body,
                                       const std::vector<SearchTerm>& terms) {
    const std::vector<Word> words = words_of(common::utf8_lossy(body));
    std::vector<MatchRange> ranges;
    for (const SearchTerm& term : terms) {
        const std::size_t length = term.words.size();
        // Slides the term over the words. Comparing i + length avoids subtracting from an unsigned
        // size, which would wrap when the term is longer than the body.
        for (std::size_t i = 0; length > 0 && i + length <= words.size(); ++i) {
            bool all = true;
            // Only the last word of a prefix term may match partly: "red ca" finds "red car" but
            // not "reds car".
            for (std::size_t j = 0; all && j < length; ++j)
                all = word_matches(words[i + j], term.words[j], term.prefix && j + 1 == length);
            if (all)
                ranges.push_back({words[i].begin, words[i + length - 1].end});
        }
    }
    // Merging looks only at the previous range, so it relies on this order.
    std::sort(ranges.begin(), ranges.end(),
              [](const MatchRange& a, const MatchRange& b) { return a.start < b.start; });
    std::vector<MatchRange> merged;
    for (const MatchRange& range : ranges) {
        // Overlapping or touching ranges become one: 0 to 7 and 4 to 7 give 0 to 7. The larger end
        // is kept because a later range can lie inside an earlier one.
        if (!merged.empty() && range.start <= merged.back().end)
            merged.back().end = std::max(merged.back().end, range.end);
        else
            merged.push_back(range);
    }
    return merged;
}

} // namespace orvane::server::chat
