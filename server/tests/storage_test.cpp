#include "storage/file_store.h"
#include "storage/sqlite/database.h"
#include "storage/sqlite/migrations.h"
#include "support/service_fixture.h"

#include <gtest/gtest.h>

namespace orvane::server::testing {
namespace {

using sqlite::Connection;
using sqlite::Database;
using sqlite::Migration;

std::unique_ptr<Database> open_database(const TempFolder& folder) {
    auto database = Database::open(folder.path() / "test.db", sqlite::Synchronous::Full);
    if (!database)
        throw std::runtime_error(database.error().error);
    return std::move(*database);
}

std::int64_t count_rows(Database& database, const char* table) {
    return *database.read("count", [&](Connection& connection) {
        auto row = connection.prepare(std::string("SELECT COUNT(*) FROM ") + table);
        row.step();
        return Outcome<std::int64_t>(row.integer(0));
    });
}

TEST(Database, OpensInWalWithForeignKeysAndFullSync) {
    TempFolder folder;
    auto database = open_database(folder);
    const auto pragma = [&](const char* name) {
        return *database->read("pragma", [&](Connection& connection) {
            auto row = connection.prepare(std::string("PRAGMA ") + name);
            row.step();
            return Outcome<std::string>(row.text(0));
        });
    };
    EXPECT_EQ(pragma("journal_mode"), "wal");
    EXPECT_EQ(pragma("foreign_keys"), "1");
    EXPECT_EQ(pragma("synchronous"), "2");
}

TEST(Database, ARefusalOrAFailureRollsTheWholeTransactionBack) {
    TempFolder folder;
    auto database = open_database(folder);
    ASSERT_TRUE(database->write("create", [](Connection& connection) {
        connection.execute_script("CREATE TABLE t (v TEXT NOT NULL UNIQUE)");
        return Outcome<void>();
    }));

    auto refused = database->write("refused", [](Connection& connection) -> Outcome<void> {
        connection.execute("INSERT INTO t (v) VALUES (?)", "a");
        return refuse(403, "No.");
    });
    EXPECT_EQ(refused.error().status, 403);
    EXPECT_EQ(count_rows(*database, "t"), 0);

    auto failed = database->write("failed", [](Connection& connection) {
        connection.execute("INSERT INTO t (v) VALUES (?)", "b");
        connection.execute("INSERT INTO t (v) VALUES (?)", "b");
        return Outcome<void>();
    });
    EXPECT_EQ(failed.error().status, 500);
    EXPECT_EQ(failed.error().error, k_internal_error) << "the cause stays in the log";
    EXPECT_EQ(count_rows(*database, "t"), 0);

    ASSERT_TRUE(database->write("after", [](Connection& connection) {
        connection.execute("INSERT INTO t (v) VALUES (?)", "'); DROP TABLE t; --");
        return Outcome<void>();
    })) << "the connection is usable after a failure";
    EXPECT_EQ(count_rows(*database, "t"), 1);
}

TEST(Migrations, ApplyEachStepOnceAndRefuseANewerFolder) {
    TempFolder folder;
    const Migration first[] = {{"core", 1, "CREATE TABLE a (x INTEGER)"},
                               {"extra", 1, "CREATE TABLE b (y INTEGER)"}};
    const Migration second[] = {
        {"core", 1, "CREATE TABLE a (x INTEGER)"},
        {"core", 2, "ALTER TABLE a ADD COLUMN z TEXT; CREATE INDEX a_z ON a(z)"},
        {"extra", 1, "CREATE TABLE b (y INTEGER)"}};
    {
        auto database = open_database(folder);
        ASSERT_TRUE(apply_migrations(*database, first));
        ASSERT_TRUE(apply_migrations(*database, first)) << "a second start changes nothing";
        ASSERT_TRUE(apply_migrations(*database, second));
        EXPECT_EQ(count_rows(*database, "schema_migrations"), 3);
    }
    auto database = open_database(folder);
    const auto refused = apply_migrations(*database, first);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().error.find("newer build"), std::string::npos);
}

TEST(Migrations, AFailingStepLeavesNoTraceAndStopsTheRest) {
    TempFolder folder;
    auto database = open_database(folder);
    const Migration steps[] = {
        {"core", 1, "CREATE TABLE a (x INTEGER)"},
        {"core", 2, "CREATE TABLE c (x INTEGER); CREATE TABLE a (x INTEGER)"},
        {"core", 3, "CREATE TABLE d (x INTEGER)"}};
    EXPECT_FALSE(apply_migrations(*database, steps));
    EXPECT_EQ(count_rows(*database, "schema_migrations"), 1);
    EXPECT_FALSE(database->read("c", [](Connection& connection) {
        connection.prepare("SELECT * FROM c");
        return Outcome<void>();
    })) << "the failed step's first table was rolled back";
}

TEST(Migrations, EveryAreaAppliesToAFreshFolder) {
    TempFolder folder;
    auto database = open_database(folder);
    EXPECT_TRUE(apply_migrations(*database, sqlite::all_migrations()));
}

TEST(FileStore, NamesAreOursAndWritesAreWhole) {
    TempFolder folder;
    auto files = FileStore::open(folder.path() / "files");
    ASSERT_TRUE(files);
    auto name = files->put("bytes", "webp");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->size(), 32u + 5u);
    ASSERT_TRUE(files->find(*name));
    EXPECT_EQ(FileStore::content_type(*name), "image/webp");
    EXPECT_FALSE(files->put("bytes", "html")) << "only our own extensions";

    for (const std::string& hostile : std::vector<std::string>{
             "../test.db", std::string(32, 'a') + ".webp/../x", "/etc/passwd",
             std::string(32, 'A') + ".webp", "", "." + name->substr(0, 32) + ".webp.part"})
        EXPECT_FALSE(files->find(hostile)) << hostile;
    files->remove("../test.db");
    files->remove(*name);
    EXPECT_FALSE(files->find(*name));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path() / "files"),
                            std::filesystem::directory_iterator()),
              0)
        << "no temporary files are left behind";
}

} // namespace
} // namespace orvane::server::testing
