/*
 * Checks how typed search text becomes full-text queries for SQLite and PostgreSQL, and where its
 * matches lie in a message. read_search splits and limits the text, then fts5_match and
 * tsquery_text write the same terms in the two syntaxes, and matched_ranges finds them in a text.
 * The SQLite queries are also run on an in-memory table, while the PostgreSQL ones are compared as
 * text.
 */
#include <sqlite3.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "chat/search_query.h"
#include "storage/sql/search_match.h"

namespace orvane::server::chat {
namespace {

struct Case {
    std::string typed;
    std::string fts5;
    std::string tsquery;
};

// Runs `match` against a full-text table tokenized as the messages' one; false on any error.
bool sqlite_accepts(const std::string& match) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db,
                 "CREATE VIRTUAL TABLE words USING fts5(body,"
                 " tokenize = 'unicode61 remove_diacritics 2');"
                 "INSERT INTO words (body) VALUES ('near the end (or not) col:umn')",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* statement = nullptr;
    // The query is bound as a parameter, so a syntax error in it shows up when the statement is
    // stepped. count(*) returns a row even when nothing matches, so a row means that the query was
    // understood.
    sqlite3_prepare_v2(db, "SELECT count(*) FROM words WHERE words MATCH ?", -1, &statement,
                       nullptr);
    sqlite3_bind_text(statement, 1, match.data(), static_cast<int>(match.size()), SQLITE_STATIC);
    const bool ran = sqlite3_step(statement) == SQLITE_ROW;
    // The statement has to be finalized first, because sqlite3_close refuses to close a connection
    // that still has one.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return ran;
}

TEST(SearchMatch, TypedTextBecomesQuotedTermsOnly) {
    // Only the last term matches as a prefix: "Café Crème" gives cafe whole and creme with a star.
    // A closed quote turns the prefix off, an open one keeps it, and operators such as OR become
    // ordinary words.
    const std::vector<Case> cases{
        {"report", "\"report\"*", "('report':*)"},
        {"Café Crème", "\"cafe\" AND \"creme\"*", "('cafe') & ('creme':*)"},
        {"\"report is ready\"", "\"report is ready\"", "('report' <-> 'is' <-> 'ready')"},
        {"\"open phrase", "\"open phrase\"*", "('open' <-> 'phrase':*)"},
        {"NEAR(a b)", "\"near\" AND \"a\" AND \"b\"*", "('near') & ('a') & ('b':*)"},
        {"a* OR -b", "\"a\" AND \"or\" AND \"b\"*", "('a') & ('or') & ('b':*)"},
        {"body:x ^y", "\"body\" AND \"x\" AND \"y\"*", "('body') & ('x') & ('y':*)"},
        {"'x' & !y | z <-> w:*", "\"x\" AND \"y\" AND \"z\" AND \"w\"*",
         "('x') & ('y') & ('z') & ('w':*)"},
        {"back\\slash", "\"back\" AND \"slash\"*", "('back') & ('slash':*)"},
        {std::string("nul\0byte", 8), "\"nul\" AND \"byte\"*", "('nul') & ('byte':*)"},
        {"\u2018quoted\u2019 \uFF07x", "\"quoted\" AND \"x\"*", "('quoted') & ('x':*)"},
        {"\xff\xfe broken", "\"broken\"*", "('broken':*)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto search = read_search(c.typed);
        ASSERT_TRUE(search) << search.error().text;
        EXPECT_EQ(fts5_match(search->terms), c.fts5);
        EXPECT_EQ(tsquery_text(search->terms), c.tsquery);
        EXPECT_TRUE(sqlite_accepts(fts5_match(search->terms)));
    }
}

TEST(SearchMatch, QuotesAndBackslashesInsideAWordStayInsideItsQuotes) {
    // Words never hold these, but the builders do not rely on it.
    const std::vector<SearchTerm> terms{{{"a\"b", "c'd", "e\\f"}, true}};
    // FTS5 doubles the double quote, while tsquery doubles the single quote and the backslash.
    EXPECT_EQ(fts5_match(terms), "\"a\"\"b c'd e\\f\"*");
    EXPECT_EQ(tsquery_text(terms), "('a\"b' <-> 'c''d' <-> 'e\\\\f':*)");
    EXPECT_TRUE(sqlite_accepts(fts5_match(terms)));
    // No terms give an empty phrase, which FTS5 still parses.
    EXPECT_EQ(fts5_match({}), "\"\"");
    EXPECT_TRUE(sqlite_accepts(fts5_match({})));
}

TEST(SearchMatch, EmptyOrLongSearchesAreRefusedWithASentence) {
    // The limit counts characters, not bytes: 200 pass and 201 do not. The third text has
    // characters but no word.
    for (const std::string& typed :
         {std::string(""), std::string(" \t "), std::string("\"\" * ()"), std::string(201, 'x'),
          std::string(101, 'x') + "\u00E9" + std::string(99, 'x')}) {
        auto search = read_search(typed);
        ASSERT_FALSE(search) << typed;
        EXPECT_EQ(search.error().status, 400);
        EXPECT_TRUE(search.error().text.ends_with(".")) << search.error().text;
    }
    EXPECT_TRUE(read_search(std::string(200, 'x')));
}

TEST(SearchMatch, RangesCoverEveryMatchInUtf16Units) {
    auto search = read_search("\"big plan\" fin");
    ASSERT_TRUE(search);
    // The emoji takes two UTF-16 units, so "Big" starts at 3. "final" is covered whole, 22 to 27,
    // by the prefix "fin", and the lone "plan" is skipped because the phrase needs "big" before
    // it.
    auto ranges = matched_ranges("\U0001F4C8 Big plan, big PLAN final; plan fin", search->terms);
    std::vector<std::pair<std::size_t, std::size_t>> found;
    for (const MatchRange& range : ranges)
        found.emplace_back(range.start, range.end);
    EXPECT_EQ(found, (std::vector<std::pair<std::size_t, std::size_t>>{
                         {3, 11}, {13, 21}, {22, 27}, {34, 37}}));
}

} // namespace
} // namespace orvane::server::chat
