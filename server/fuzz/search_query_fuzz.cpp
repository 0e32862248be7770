// Feeds arbitrary text to message search as typed. Whatever it accepts must give an FTS5
// expression SQLite runs without a syntax error, and matched ranges that lie in order inside
// the text read as a message.
#include "chat/search_query.h"
#include "common/utf8.h"
#include "core/utf8.h"
#include "storage/sql/search_match.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace orvane::server;

namespace {

// One in-memory full-text table tokenized as the messages' one is.
sqlite3_stmt* match_statement() {
    static sqlite3_stmt* statement = [] {
        sqlite3* db = nullptr;
        if (sqlite3_open(":memory:", &db) != SQLITE_OK ||
            sqlite3_exec(db,
                         "CREATE VIRTUAL TABLE words USING fts5(body,"
                         " tokenize = 'unicode61 remove_diacritics 2');"
                         "INSERT INTO words (body) VALUES ('a near b (c) * d:e \"f\"')",
                         nullptr, nullptr, nullptr) != SQLITE_OK)
            std::abort();
        sqlite3_stmt* prepared = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM words WHERE words MATCH ?", -1, &prepared,
                               nullptr) != SQLITE_OK)
            std::abort();
        return prepared;
    }();
    return statement;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto search = chat::read_search(text);
    if (!search)
        return 0;
    const std::string match = chat::fts5_match(search->terms);
    sqlite3_stmt* statement = match_statement();
    sqlite3_bind_text(statement, 1, match.data(), static_cast<int>(match.size()), SQLITE_STATIC);
    const int stepped = sqlite3_step(statement);
    sqlite3_reset(statement);
    if (stepped != SQLITE_ROW)
        std::abort();

    const std::string body = orvane::common::utf8_lossy(text);
    std::size_t last_end = 0;
    for (const chat::MatchRange& range : chat::matched_ranges(body, search->terms)) {
        if (range.start < last_end || range.end <= range.start || range.end > utf16_length(body))
            std::abort();
        last_end = range.end;
    }
    return 0;
}
