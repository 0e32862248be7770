/*
 * Opens the configured database, applies that backend's own migration list and returns it as the
 * common sql::Database type, so callers need not know which one is in use.
 */
#include "app/database_choice.h"

#include "storage/postgres/migration_list.h"
#include "storage/postgres/pg_database.h"
#include "storage/sql/migrations.h"
#include "storage/sqlite/database.h"
#include "storage/sqlite/migration_list.h"

namespace orvane::server {

Outcome<std::unique_ptr<sql::Database>> open_database(const ServerOptions& options) {
    // Any non-empty setting selects PostgreSQL. With 8 threads, 9 connections are asked for.
    if (!options.database.empty()) {
        // Every request thread may hold one connection, and start-up one more.
        ORVANE_TRY(database, postgres::PgDatabase::open(options.database, options.threads + 1));
        // Migrations run before the database is handed out; if they fail, the local result closes
        // it.
        ORVANE_TRY(migrated, sql::apply_migrations(**database, postgres::all_migrations()));
        return std::unique_ptr<sql::Database>(std::move(*database));
    }
    ORVANE_TRY(database, sqlite::SqliteDatabase::open(options.data_dir / "orvane.db",
                                                      sqlite::Synchronous::Full));
    ORVANE_TRY(migrated, sql::apply_migrations(**database, sqlite::all_migrations()));
    return std::unique_ptr<sql::Database>(std::move(*database));
}

} // namespace orvane::server
