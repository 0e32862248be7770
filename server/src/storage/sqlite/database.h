#pragma once

#include "core/outcome.h"
#include "storage/sql/database.h"
#include "storage/sqlite/sqlite_statement.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

struct sqlite3;

namespace orvane::server::sqlite {

class SqliteConnection final : public sql::Connection {
  public:
    explicit SqliteConnection(sqlite3* handle) : m_handle(handle) {}

    void execute_script(std::string_view sql) override;
    int changes() override;
    sql::Dialect dialect() const override { return sql::Dialect::Sqlite; }

    // Finalises every cached statement; the connection can close afterwards.
    void forget_statements() { m_cache.clear(); }

  protected:
    sql::StatementDriver& driver(std::string_view sql) override;

  private:
    sqlite3* m_handle;
    std::unordered_map<std::string, std::unique_ptr<SqliteStatement>> m_cache;
};

enum class Synchronous { Normal, Full };

// The SQLite database under the data folder: WAL, foreign keys on, `synchronous` set
// explicitly and checked. One connection, used by one transaction at a time.
class SqliteDatabase final : public sql::Database {
  public:
    static Outcome<std::unique_ptr<SqliteDatabase>> open(const std::filesystem::path& file,
                                                         Synchronous synchronous);
    ~SqliteDatabase() override;
    SqliteDatabase(const SqliteDatabase&) = delete;
    SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  protected:
    bool transact(Mode mode, std::string_view what,
                  const std::function<bool(sql::Connection&)>& body) override;

  private:
    explicit SqliteDatabase(sqlite3* handle);

    std::mutex m_mutex;
    sqlite3* m_handle;
    SqliteConnection m_connection;
};

} // namespace orvane::server::sqlite
