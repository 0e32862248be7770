/*
 * Turns parsed search terms into the full-text query text of each engine, SQLite's FTS5 or
 * PostgreSQL's tsquery. Both builders pass typed words through one quoting helper, skip terms
 * without words and require all the remaining terms to match.
 */
#include "storage/sql/search_match.h"

#include <string_view>

namespace orvane::server::chat {
namespace {

// `text` between `quote`s, each quote inside doubled (FTS5) or escaped (tsquery).
std::string quoted(std::string_view text, char quote, std::string_view escaped_quote) {
    // A NUL is dropped, and a backslash is doubled only between single quotes, where tsquery reads
    // it as an escape.
    std::string out(1, quote);
    for (const char c : text) {
        if (c == quote)
            out += escaped_quote;
        else if (c == '\\' && quote == '\'')
            out += "\\\\";
        else if (c != '\0')
            out += c;
    }
    return out + quote;
}

std::string joined(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& word : words)
        out += (out.empty() ? "" : " ") + word;
    return out;
}

} // namespace

std::string fts5_match(const std::vector<SearchTerm>& terms) {
    std::string match;
    for (const SearchTerm& term : terms) {
        if (term.words.empty())
            continue;
        // The words team and plan with `prefix` give `"team plan"*`, one phrase whose last word
        // may continue.
        match += (match.empty() ? "" : " AND ") + quoted(joined(term.words), '"', "\"\"");
        if (term.prefix)
            match += '*';
    }
    // A phrase no document holds: FTS5 refuses an empty expression.
    return match.empty() ? "\"\"" : match;
}

std::string tsquery_text(const std::vector<SearchTerm>& terms) {
    std::string query;
    for (const SearchTerm& term : terms) {
        std::string phrase;
        for (std::size_t i = 0; i < term.words.size(); ++i) {
            // The words team and plan with `prefix` give `('team' <-> 'plan':*)`; only the last
            // word is open-ended.
            phrase += (i == 0 ? "" : " <-> ") + quoted(term.words[i], '\'', "''");
            if (term.prefix && i + 1 == term.words.size())
                phrase += ":*";
        }
        if (!phrase.empty())
            query += (query.empty() ? "(" : " & (") + phrase + ")";
    }
    return query;
}

} // namespace orvane::server::chat
