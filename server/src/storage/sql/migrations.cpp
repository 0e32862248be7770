/*
 * Brings a database's schema up to the steps this build knows. It first creates and reads the
 * ledger, then refuses a database that is ahead, and only then runs the outstanding steps, each in
 * its own write transaction. A failure stops the run but keeps the steps already committed, so the
 * next start carries on from there.
 */
#include "storage/sql/migrations.h"

#include "core/log.h"

#include <map>
#include <string>

namespace orvane::server::sql {

namespace {

constexpr std::string_view k_ledger_sql = "CREATE TABLE IF NOT EXISTS schema_migrations ("
                                          " area TEXT NOT NULL,"
                                          " version INTEGER NOT NULL,"
                                          " PRIMARY KEY (area, version))";

} // namespace

Outcome<void> apply_migrations(Database& database, std::span<const Migration> migrations) {
    auto applied = database.write("migration ledger", [](Connection& connection) {
        connection.execute(k_ledger_sql);
        // Built inside the body, so a rerun of the transaction starts from an empty map.
        std::map<std::string, int, std::less<>> newest;
        Statement rows =
            connection.prepare("SELECT area, MAX(version) FROM schema_migrations GROUP BY area");
        while (rows.step())
            newest[rows.text(0)] = static_cast<int>(rows.integer(1));
        return Outcome<std::map<std::string, int, std::less<>>>(std::move(newest));
    });
    if (!applied)
        return applied.error();

    std::map<std::string, int, std::less<>> known;
    for (const Migration& migration : migrations) {
        // A new area starts at 0, so the result is the highest version listed, whatever the order
        // of the list.
        int& highest = known[std::string(migration.area)];
        highest = std::max(highest, migration.version);
    }
    for (const auto& [area, version] : *applied) {
        const auto found = known.find(area);
        // An area this build doesn't list counts as newer too. With core 5 recorded and core 4 the
        // highest known, nothing is applied.
        if (found == known.end() || version > found->second)
            return refuse(500, "the database was written by a newer build (" + area + " " +
                                   std::to_string(version) + ")");
    }

    for (const Migration& migration : migrations) {
        const auto found = applied->find(migration.area);
        // Compares with the highest recorded version only: if that is 3, steps 1 to 3 are skipped
        // and 4 goes on. A new step must therefore be numbered above its area's earlier ones.
        if (found != applied->end() && migration.version <= found->second)
            continue;
        // Writers take turns, so a process starting at the same time either applied this
        // step before this transaction began or waits for it to end.
        auto step = database.write("migration", [&](Connection& connection) {
            Statement done = connection.prepare(
                "SELECT 1 FROM schema_migrations WHERE area = ? AND version = ?");
            done.bind_all(migration.area, migration.version);
            if (done.step())
                return Outcome<bool>(false);
            connection.execute_script(migration.sql);
            connection.execute("INSERT INTO schema_migrations (area, version) VALUES (?, ?)",
                               migration.area, migration.version);
            return Outcome<bool>(true);
        });
        if (!step)
            return step.error();
        // The outcome succeeded but holds false: another process had already recorded this step,
        // so there is nothing to log.
        if (!*step)
            continue;
        log_line("applied migration " + std::string(migration.area) + " " +
                 std::to_string(migration.version));
    }
    return {};
}

} // namespace orvane::server::sql
