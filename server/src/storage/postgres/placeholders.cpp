/*
 * Rewrites SQL with `?` placeholders into PostgreSQL's `$N` form in one pass from left to right.
 * At each position the scanner either copies a whole quoted run or comment, so that a `?` inside
 * it stays, or turns a placeholder into its number, or copies one character. The highest number
 * seen becomes the parameter count.
 */
#include "storage/postgres/placeholders.h"

#include <algorithm>
#include <cctype>

namespace orvane::server::postgres {

namespace {

bool is_digit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Copies the quoted run that starts at `at` (ending with the same quote; a doubled quote stays
// inside) and gives the position after it.
std::size_t copy_quoted(std::string_view sql, std::size_t at, std::string& out) {
    const char quote = sql[at];
    std::size_t end = at + 1;
    while (end < sql.size()) {
        if (sql[end] == quote) {
            // In 'it''s' the doubled quote is skipped as a pair, so the run ends at the last
            // quote. Without a closing quote it reaches the end of the text.
            if (end + 1 < sql.size() && sql[end + 1] == quote) {
                end += 2;
                continue;
            }
            ++end;
            break;
        }
        ++end;
    }
    out.append(sql.substr(at, end - at));
    return end;
}

std::size_t copy_until(std::string_view sql, std::size_t at, std::string_view stop,
                       std::string& out) {
    // The stop text is copied too: without its newline, a `--` comment would swallow the next line
    // of SQL.
    const std::size_t found = sql.find(stop, at);
    const std::size_t end = found == std::string_view::npos ? sql.size() : found + stop.size();
    out.append(sql.substr(at, end - at));
    return end;
}

} // namespace

NumberedSql number_placeholders(std::string_view sql) {
    NumberedSql numbered;
    numbered.text.reserve(sql.size() + 8);
    int next = 1;
    std::size_t at = 0;
    while (at < sql.size()) {
        const char c = sql[at];
        if (c == '\'' || c == '"') {
            at = copy_quoted(sql, at, numbered.text);
        } else if (sql.substr(at, 2) == "--") {
            at = copy_until(sql, at, "\n", numbered.text);
        } else if (sql.substr(at, 2) == "/*") {
            at = copy_until(sql, at, "*/", numbered.text);
        } else if (c == '?') {
            std::size_t end = at + 1;
            while (end < sql.size() && is_digit(sql[end]))
                ++end;
            int number = next;
            if (end > at + 1)
                number = std::stoi(std::string(sql.substr(at + 1, end - at - 1)));
            // As in SQLite, a bare `?` takes the position after the highest one so far.
            numbered.parameters = std::max(numbered.parameters, number);
            // `? ?5 ?` becomes `$1 $5 $6` with 6 parameters, while `?1 ?1` counts one. Repeating a
            // lower number doesn't move the next position back.
            next = numbered.parameters + 1;
            numbered.text += '$';
            numbered.text += std::to_string(number);
            at = end;
        } else {
            numbered.text += c;
            ++at;
        }
    }
    return numbered;
}

} // namespace orvane::server::postgres
