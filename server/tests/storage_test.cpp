/*
 * Checks the storage layer: transactions, migrations, values read back, placeholder numbering and
 * the file store. The database tests run on SQLite or PostgreSQL, depending on whether the shared
 * test database has a URL, so that one set of assertions holds both engines to the same behaviour.
 * Work goes through `read` and `write`, which hand a connection to a body and report a refused or
 * failed body as an error. The tests then count rows in a separate transaction to see what was
 * kept. The folder and the shared database are declared before the database opened on them, so
 * they outlive it.
 */
#include "storage/file_store.h"
#include "storage/postgres/migration_list.h"
#include "storage/postgres/pg_database.h"
#include "storage/postgres/placeholders.h"
#include "storage/sql/sql_chat_store.h"
#include "storage/sqlite/database.h"
#include "storage/sqlite/migration_list.h"
#include "support/service_fixture.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace orvane::server::testing {
namespace {

using sql::Connection;
using sql::Database;
using sql::Migration;

// A database of the engine the run is for (see TestDatabase): SQLite in `folder`, or the
// PostgreSQL schema of `shared`.
std::unique_ptr<Database> open_database(const TempFolder& folder, const TestDatabase& shared) {
    if (!shared.url().empty()) {
        // A failure to open is thrown, not returned, so gtest fails the test with the reason and
        // callers can use the pointer unchecked.
        auto database = postgres::PgDatabase::open(shared.url(), 2);
        if (!database)
            throw std::runtime_error(database.error().text);
        return std::move(*database);
    }
    // The file name is fixed, so opening the same folder again reaches the data stored earlier.
    auto database =
        sqlite::SqliteDatabase::open(folder.path() / "test.db", sqlite::Synchronous::Full);
    if (!database)
        throw std::runtime_error(database.error().text);
    return std::move(*database);
}

// The table name is joined into the SQL because a placeholder cannot stand for a name, so pass
// only names written in the tests. The result is dereferenced unchecked, so the table must exist.
std::int64_t count_rows(Database& database, const char* table) {
    return *database.read("count", [&](Connection& connection) {
        auto row = connection.prepare(std::string("SELECT COUNT(*) FROM ") + table);
        row.step();
        return Outcome<std::int64_t>(row.integer(0));
    });
}

// A table `t` of unique values, for transactions that fail on a repeated one.
void create_unique_values(Database& database) {
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(database.write("create", [](Connection& connection) {
        connection.execute_script("CREATE TABLE t (v TEXT NOT NULL UNIQUE)");
        return Outcome<void>();
    }));
}

TEST(Database, OpensInWalWithForeignKeysAndFullSync) {
    TempFolder folder;
    TestDatabase shared;
    if (!shared.url().empty())
        GTEST_SKIP() << "SQLite's settings";
    auto database = open_database(folder, shared);
    const auto pragma = [&](const char* name) {
        return *database->read("pragma", [&](Connection& connection) {
            auto row = connection.prepare(std::string("PRAGMA ") + name);
            row.step();
            return Outcome<std::string>(row.text(0));
        });
    };
    EXPECT_EQ(pragma("journal_mode"), "wal");
    EXPECT_EQ(pragma("foreign_keys"), "1");
    // SQLite reports FULL as 2, the mode open_database asks for.
    EXPECT_EQ(pragma("synchronous"), "2");
}

TEST(Database, ARefusalOrAFailureRollsTheWholeTransactionBack) {
    TempFolder folder;
    TestDatabase shared;
    auto database = open_database(folder, shared);
    create_unique_values(*database);

    auto refused = database->write("refused", [](Connection& connection) -> Outcome<void> {
        // This insert succeeds by itself, so a count of 0 afterwards shows that the refusal undid
        // it.
        connection.execute("INSERT INTO t (v) VALUES (?)", "a");
        return refuse(403, "No.");
    });
    EXPECT_EQ(refused.error().status, 403);
    EXPECT_EQ(count_rows(*database, "t"), 0);

    auto failed = database->write("failed", [](Connection& connection) {
        connection.execute("INSERT INTO t (v) VALUES (?)", "b");
        // Repeats "b" and breaks the UNIQUE rule. The body still returns success, so the error has
        // to come from the statement, and the first "b" must go as well.
        connection.execute("INSERT INTO t (v) VALUES (?)", "b");
        return Outcome<void>();
    });
    EXPECT_EQ(failed.error().status, 500);
    EXPECT_EQ(failed.error().text, k_internal_error) << "the cause stays in the log";
    EXPECT_EQ(count_rows(*database, "t"), 0);

    ASSERT_TRUE(database->write("after", [](Connection& connection) {
        // Joined into the SQL, this text would drop the table; bound as a value it is merely
        // stored, and the count of 1 confirms it.
        connection.execute("INSERT INTO t (v) VALUES (?)", "'); DROP TABLE t; --");
        return Outcome<void>();
    })) << "the connection is usable after a failure";
    EXPECT_EQ(count_rows(*database, "t"), 1);

    // The transaction's first statement travels with its opening; its failure is reported
    // the same way and leaves the connection as usable.
    auto failed_first = database->write("failed first", [](Connection& connection) {
        // The same text as the row just stored, so the transaction's very first statement fails.
        connection.execute("INSERT INTO t (v) VALUES (?)", "'); DROP TABLE t; --");
        return Outcome<void>();
    });
    EXPECT_EQ(failed_first.error().status, 500);
    EXPECT_EQ(count_rows(*database, "t"), 1);
    // A body that runs no statement must still open and commit cleanly.
    EXPECT_TRUE(database->write("nothing", [](Connection&) { return Outcome<void>(); }));
    EXPECT_EQ(count_rows(*database, "t"), 1);
}

// Statements run for their effect may travel with whatever follows them; a failure among them
// still fails the transaction wherever the body goes next, and nothing of it stays.
TEST(Database, AFailureAmongStatementsSentOnFailsTheTransaction) {
    TempFolder folder;
    TestDatabase shared;
    auto database = open_database(folder, shared);
    create_unique_values(*database);
    // Committed beforehand, this is the one row that must remain after every case.
    ASSERT_TRUE(database->write("taken", [](Connection& connection) {
        connection.execute("INSERT INTO t (v) VALUES ('taken')");
        return Outcome<void>();
    }));
    // "new" is accepted and "taken" is a duplicate. The error may come up here or only at a later
    // step, so each case goes on as if both had worked.
    const auto insert_taken_then = [](Connection& connection) {
        connection.execute("INSERT INTO t (v) VALUES (?)", "new");
        connection.execute("INSERT INTO t (v) VALUES (?)", "taken");
    };
    struct Case {
        const char* name;
        std::function<Outcome<void>(Connection&)> body;
    };
    const Case cases[] = {
        {"then refuses",
         [&](Connection& connection) -> Outcome<void> {
             insert_taken_then(connection);
             // The 403 must not reach the caller: the earlier failed insert outranks it and gives
             // 500.
             return refuse(403, "No.");
         }},
        {"then reads rows",
         [&](Connection& connection) -> Outcome<void> {
             insert_taken_then(connection);
             // Reading rows needs the earlier statements to be settled, so the failure has to stop
             // the body by here. Getting past it would show as a 409.
             auto row = connection.prepare("SELECT COUNT(*) FROM t");
             row.step();
             return refuse(409, "Should not get here with " + row.text(0) + " rows.");
         }},
        {"then counts changes",
         [&](Connection& connection) -> Outcome<void> {
             // The number of changes is likewise known only once the insert has been answered.
             insert_taken_then(connection);
             return refuse(409, "Should not get here, " + std::to_string(connection.changes()));
         }},
        {"then commits",
         [&](Connection& connection) -> Outcome<void> {
             insert_taken_then(connection);
             return {};
         }},
    };
    for (const Case& test : cases) {
        const auto failed = database->write(test.name, test.body);
        ASSERT_FALSE(failed) << test.name;
        EXPECT_EQ(failed.error().status, 500) << test.name;
        // Had "new" been kept, the count would be 2.
        EXPECT_EQ(count_rows(*database, "t"), 1) << test.name;
    }

    // Many statements in one transaction: their answers are read as they pile up.
    ASSERT_TRUE(database->write("many", [](Connection& connection) {
        // The values v0 to v999 are all different, so with "taken" the table ends at 1001 rows.
        for (int i = 0; i < 1000; ++i)
            connection.execute("INSERT INTO t (v) VALUES (?)", "v" + std::to_string(i));
        return Outcome<void>();
    }));
    EXPECT_EQ(count_rows(*database, "t"), 1001);
}

TEST(Migrations, ApplyEachStepOnceAndRefuseANewerFolder) {
    TempFolder folder;
    const Migration first[] = {{"core", 1, "CREATE TABLE a (x INTEGER)"},
                               {"extra", 1, "CREATE TABLE b (y INTEGER)"}};
    // Core step 2 stands before an extra step that has already been applied, so what is left to do
    // must be worked out by area and version, not by position in the list.
    const Migration second[] = {
        {"core", 1, "CREATE TABLE a (x INTEGER)"},
        {"core", 2, "ALTER TABLE a ADD COLUMN z TEXT; CREATE INDEX a_z ON a(z)"},
        {"extra", 1, "CREATE TABLE b (y INTEGER)"}};
    TestDatabase shared;
    {
        // The inner scope closes this database before the folder is opened again, so the refusal
        // below rests on what was stored, not on anything held in memory.
        auto database = open_database(folder, shared);
        ASSERT_TRUE(apply_migrations(*database, first));
        // CREATE TABLE would fail if run twice, so success means the recorded steps were skipped.
        ASSERT_TRUE(apply_migrations(*database, first)) << "a second start changes nothing";
        ASSERT_TRUE(apply_migrations(*database, second));
        // One row per step: core 1, core 2 and extra 1.
        EXPECT_EQ(count_rows(*database, "schema_migrations"), 3);
    }
    auto database = open_database(folder, shared);
    // The database has core step 2 recorded, which this shorter list does not know.
    const auto refused = apply_migrations(*database, first);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().text.find("newer build"), std::string::npos);
}

TEST(Migrations, AFailingStepLeavesNoTraceAndStopsTheRest) {
    TempFolder folder;
    TestDatabase shared;
    auto database = open_database(folder, shared);
    // In step 2 table c is created and then a second `a` fails, so c must go too. Only step 1
    // stays recorded, which gives the count of 1, and step 3 is not reached.
    const Migration steps[] = {
        {"core", 1, "CREATE TABLE a (x INTEGER)"},
        {"core", 2, "CREATE TABLE c (x INTEGER); CREATE TABLE a (x INTEGER)"},
        {"core", 3, "CREATE TABLE d (x INTEGER)"}};
    EXPECT_FALSE(apply_migrations(*database, steps));
    EXPECT_EQ(count_rows(*database, "schema_migrations"), 1);
    EXPECT_FALSE(database->read("c", [](Connection& connection) {
        // Naming a missing table is enough to fail the read, though no row is asked for.
        connection.prepare("SELECT * FROM c");
        return Outcome<void>();
    })) << "the failed step's first table was rolled back";
}

TEST(Migrations, EveryAreaAppliesToAFreshFolder) {
    TempFolder folder;
    TestDatabase shared;
    auto database = open_database(folder, shared);
    // The list has to match the engine open_database chose, so it tests the same URL.
    const auto migrations =
        shared.url().empty() ? sqlite::all_migrations() : postgres::all_migrations();
    EXPECT_TRUE(apply_migrations(*database, migrations));
}

TEST(Migrations, MessageSearchIndexesTheMessagesStoredBeforeIt) {
    TempFolder folder;
    TestDatabase shared;
    auto database = open_database(folder, shared);
    const auto migrations =
        shared.url().empty() ? sqlite::all_migrations() : postgres::all_migrations();
    const auto search_step =
        std::find_if(migrations.begin(), migrations.end(), [](const Migration& step) {
            return std::string_view(step.area) == "chat" && step.version == 3;
        });
    ASSERT_NE(search_step, migrations.end());
    // The range stops just before the search step, so the messages below are stored in a schema
    // that does not have it yet.
    ASSERT_TRUE(apply_migrations(*database, {migrations.begin(), search_step}));
    ASSERT_TRUE(database->write("history", [](Connection& connection) {
        // Parents come before the rows that refer to them: company, user, channel, membership,
        // then messages. The membership matters because the search below is made as u1.
        connection.execute_script(
            "INSERT INTO companies (id, name, created_at) VALUES ('co', 'Co', '2027-01-01');"
            "INSERT INTO users (id, company_id, email, full_name, role, created_at)"
            " VALUES ('u1', 'co', 'u1@test', 'U One', 'USER', '2027-01-01');"
            "INSERT INTO chat_channels (id, company_id, type, name, created_at, activity_at)"
            " VALUES ('c1', 'co', 'GROUP', 'Old', 1, 1);"
            "INSERT INTO chat_members (channel_id, user_id) VALUES ('c1', 'u1');"
            "INSERT INTO chat_messages (id, channel_id, author_id, body, created_at)"
            " VALUES ('m1', 'c1', 'u1', 'Résumé of last year', 1),"
            " ('m2', 'c1', 'u1', 'nothing to see', 2)");
        return Outcome<void>();
    }));
    // The steps already recorded are skipped; the search step now runs with two messages in place
    // and has to index them itself.
    ASSERT_TRUE(apply_migrations(*database, migrations));

    chat::SqlChatStore store(*database);
    std::vector<std::string> found;
    ASSERT_TRUE(store.read("search", [&](chat::ChatTransaction& tx) {
        // The plain "resume" has to find "Résumé", so matching ignores both case and accents. The
        // other message has no such word and must stay out.
        chat::MessageSearch search{{{{"resume"}, false}}, "", std::nullopt, std::nullopt, 10};
        for (const auto& row : tx.search_messages("u1", search))
            found.push_back(row.id);
        return Outcome<void>();
    }));
    EXPECT_EQ(found, std::vector<std::string>{"m1"});
}

TEST(Database, EitherEngineReadsTheSameValuesBack) {
    TempFolder folder;
    TestDatabase shared;
    auto database = open_database(folder, shared);
    ASSERT_TRUE(database->write("create", [](Connection& connection) {
        connection.execute_script(
            "CREATE TABLE v (t TEXT, i BIGINT, r DOUBLE PRECISION, n TEXT, seq BIGINT)");
        return Outcome<void>();
    }));
    // Quotes, question marks, a comment marker, a newline and a non-ASCII letter: each could upset
    // placeholder numbering or quoting if the value were treated as SQL.
    const std::string text = "it's \"quoted\" ? ?1 -- not a comment\n\xc3\xa9";
    // The sum is not exactly 0.3 but about 0.30000000000000004, so a value rounded to fewer digits
    // on the way would fail the exact comparison below.
    const double real = 0.1 + 0.2;
    // Too large for 32 bits, so a narrowed integer would show.
    const std::int64_t big = 1'772'323'200'123'456;
    auto stored = database->write("insert", [&](Connection& connection) {
        // Mixes plain and numbered placeholders: they count as 1, 2, 3 and 4, in line with text,
        // big, real and the null. The final 1 is a literal.
        connection.execute("INSERT INTO v (t, i, r, n, seq) VALUES (?, ?2, ?, ?, 1)", text, big,
                           real, sql::Null{});
        connection.execute("UPDATE v SET seq = seq + 1 WHERE i = ?", big);
        // Counts the rows of the latest statement, the UPDATE, which matches one row and raises
        // seq from 1 to 2.
        return Outcome<int>(connection.changes());
    });
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, 1);
    auto row = database->read("select", [](Connection& connection) {
        // The ? inside the quoted pattern is not a parameter. PostgreSQL gives a boolean for `i >
        // 0` where SQLite gives an integer, and both must read as 1.
        auto row = connection.prepare("SELECT t, i, r, n, seq, i > 0 FROM v WHERE t LIKE '%?%'");
        EXPECT_TRUE(row.step());
        // The values are copied out here because the row does not outlive the body.
        auto values = std::make_tuple(row.text(0), row.integer(1), row.real(2),
                                      row.optional_text(3), row.integer(4), row.integer(5));
        EXPECT_FALSE(row.step());
        return Outcome<decltype(values)>(values);
    });
    ASSERT_TRUE(row);
    EXPECT_EQ(*row, std::make_tuple(text, big, real, std::optional<std::string>(), std::int64_t{2},
                                    std::int64_t{1}));
}

TEST(Placeholders, NumberedForPostgresOutsideQuotesAndComments) {
    struct Case {
        std::string_view sql;
        std::string_view numbered;
        int parameters;
    };
    // A plain ? takes the number after the highest so far, so "?3 … ?" becomes $3 and $4. The
    // parameter count is that highest number, 4 here although two are used. A doubled quote stays
    // inside its literal, and an unclosed literal runs to the end of the text, hiding its question
    // mark.
    const Case cases[] = {
        {"SELECT 1", "SELECT 1", 0},
        {"a = ? AND b = ?", "a = $1 AND b = $2", 2},
        {"a = ?2 OR b = ?1 OR c = ?2", "a = $2 OR b = $1 OR c = $2", 2},
        {"a = ?3 AND b = ?", "a = $3 AND b = $4", 4},
        {"a = '?' AND b = ?", "a = '?' AND b = $1", 1},
        {"a = 'it''s ?' AND \"we?ird\" = ?", "a = 'it''s ?' AND \"we?ird\" = $1", 1},
        {"a = ? -- why?\n AND b = ? /* ? */", "a = $1 -- why?\n AND b = $2 /* ? */", 2},
        {"a = 'unterminated ?", "a = 'unterminated ?", 0},
    };
    for (const Case& test : cases) {
        const auto numbered = postgres::number_placeholders(test.sql);
        EXPECT_EQ(numbered.text, test.numbered) << test.sql;
        EXPECT_EQ(numbered.parameters, test.parameters) << test.sql;
    }
}

TEST(PostgresDatabase, ABadOrUnreachableUrlIsAClearRefusal) {
    // The first URL has a setting the client library does not know, so it is refused without
    // contacting a server. The second is well formed but points to a loopback port where no server
    // is expected, with a timeout to bound the wait.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"postgresql://db.test/chat?no_such_setting=1", "bad database URL"},
        {"postgresql://127.0.0.1:1/chat?connect_timeout=2", "cannot connect to the database"},
    };
    for (const auto& [url, reason] : cases) {
        const auto opened = postgres::PgDatabase::open(std::string(url), 1);
        ASSERT_FALSE(opened) << url;
        EXPECT_NE(opened.error().text.find(reason), std::string::npos) << opened.error().text;
    }
}

TEST(FileStore, NamesAreOursAndWritesAreWhole) {
    TempFolder folder;
    auto files = FileStore::open(folder.path() / "files");
    ASSERT_TRUE(files);
    auto name = files->put("bytes", "webp");
    ASSERT_TRUE(name);
    // 32 characters of name plus the 5 of ".webp".
    EXPECT_EQ(name->size(), 32u + 5u);
    ASSERT_TRUE(files->find(*name));
    EXPECT_EQ(FileStore::content_type(*name), "image/webp");
    EXPECT_FALSE(files->put("bytes", "html")) << "only our own extensions";

    // A climb out of the folder, a valid start with a path behind it, an absolute path, upper case
    // in the right length, an empty name, and a dotted ".part" name built from a real one.
    for (const std::string& hostile : std::vector<std::string>{
             "../test.db", std::string(32, 'a') + ".webp/../x", "/etc/passwd",
             std::string(32, 'A') + ".webp", "", "." + name->substr(0, 32) + ".webp.part"})
        EXPECT_FALSE(files->find(hostile)) << hostile;
    files->remove("../test.db");
    files->remove(*name);
    EXPECT_FALSE(files->find(*name));
    // The distance to a default iterator, which marks the end, counts the folder's entries. The
    // one stored file is removed by now, so anything left would come from a put.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path() / "files"),
                            std::filesystem::directory_iterator()),
              0)
        << "no temporary files are left behind";
}

} // namespace
} // namespace orvane::server::testing
