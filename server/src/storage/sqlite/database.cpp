#include "storage/sqlite/database.h"

#include "core/log.h"

#include <sqlite3.h>

namespace orvane::server::sqlite {

namespace {

constexpr int k_busy_timeout_ms = 5000;

void exec(sqlite3* handle, const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(handle, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : sqlite3_errmsg(handle);
        sqlite3_free(message);
        throw sql::Error(std::string(sql) + ": " + text);
    }
}

std::string pragma_value(sqlite3* handle, const char* pragma) {
    SqliteConnection connection(handle);
    sql::Statement statement = connection.prepare(std::string("PRAGMA ") + pragma);
    return statement.step() ? statement.text(0) : std::string();
}

} // namespace

sql::StatementDriver& SqliteConnection::driver(std::string_view sql) {
    const std::string key(sql);
    auto found = m_cache.find(key);
    if (found == m_cache.end()) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v3(m_handle, key.c_str(), static_cast<int>(key.size()),
                               SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK)
            throw sql::Error("prepare: " + std::string(sqlite3_errmsg(m_handle)));
        found = m_cache.emplace(key, std::make_unique<SqliteStatement>(raw)).first;
    }
    return *found->second;
}

void SqliteConnection::execute_script(std::string_view sql) {
    exec(m_handle, std::string(sql).c_str());
}

int SqliteConnection::changes() {
    return sqlite3_changes(m_handle);
}

Outcome<std::unique_ptr<SqliteDatabase>> SqliteDatabase::open(const std::filesystem::path& file,
                                                              Synchronous synchronous) {
    sqlite3* raw = nullptr;
    const int code = sqlite3_open_v2(
        file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
        nullptr);
    std::unique_ptr<SqliteDatabase> database(new SqliteDatabase(raw));
    if (code != SQLITE_OK) {
        log_line("cannot open " + file.string() + ": " + sqlite3_errstr(code));
        return refuse(500, "cannot open the database " + file.string());
    }
    try {
        sqlite3_busy_timeout(raw, k_busy_timeout_ms);
        sqlite3_extended_result_codes(raw, 1);
        exec(raw, "PRAGMA journal_mode = WAL");
        exec(raw, "PRAGMA foreign_keys = ON");
        const bool full = synchronous == Synchronous::Full;
        exec(raw, full ? "PRAGMA synchronous = FULL" : "PRAGMA synchronous = NORMAL");
        // The build's defaults differ between distributions: confirm what is in force.
        if (pragma_value(raw, "journal_mode") != "wal" ||
            pragma_value(raw, "foreign_keys") != "1" ||
            pragma_value(raw, "synchronous") != (full ? "2" : "1"))
            return refuse(500, "the database does not accept WAL, foreign keys and synchronous");
    } catch (const sql::Error& error) {
        log_line(std::string("cannot set up the database: ") + error.what());
        return refuse(500, "cannot set up the database " + file.string());
    }
    return database;
}

SqliteDatabase::SqliteDatabase(sqlite3* handle) : m_handle(handle), m_connection(handle) {}

SqliteDatabase::~SqliteDatabase() {
    // Statements must be finalised before the connection closes.
    m_connection.forget_statements();
    sqlite3_close_v2(m_handle);
}

bool SqliteDatabase::transact(Mode mode, std::string_view what,
                              const std::function<bool(sql::Connection&)>& body) {
    std::scoped_lock lock(m_mutex);
    try {
        exec(m_handle, mode == Mode::Write ? "BEGIN IMMEDIATE" : "BEGIN DEFERRED");
        exec(m_handle, body(m_connection) ? "COMMIT" : "ROLLBACK");
        return true;
    } catch (const sql::Error& error) {
        log_line("database failure in " + std::string(what) + ": " + error.what());
        if (!sqlite3_get_autocommit(m_handle))
            sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
}

} // namespace orvane::server::sqlite
