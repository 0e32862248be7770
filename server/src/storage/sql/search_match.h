#pragma once

#include <string>
#include <vector>

#include "storage/chat_store.h"

namespace orvane::server::chat {

// The terms as an FTS5 match expression: every word a quoted string, so nothing the user
// typed is ever read as query syntax. Terms must all match; an empty list matches nothing.
std::string fts5_match(const std::vector<SearchTerm>& terms);

// The terms as PostgreSQL tsquery text: every word a quoted lexeme, phrases joined by
// `<->`, terms by `&`.
std::string tsquery_text(const std::vector<SearchTerm>& terms);

} // namespace orvane::server::chat
