#pragma once

#include "core/outcome.h"
#include "storage/sqlite/statement.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

struct sqlite3;

namespace orvane::server::sqlite {

// What a transaction body works with: cached prepared statements on the one connection.
// Only the SQLite backend sees this; routes use the store interfaces.
class Connection {
  public:
    explicit Connection(sqlite3* handle) : m_handle(handle) {}

    // A prepared statement for `sql`, prepared once and reused. Values are always bound,
    // never pasted into the text.
    Statement prepare(std::string_view sql);

    // Runs a statement that returns no rows.
    template <typename... Args> void execute(std::string_view sql, const Args&... args) {
        Statement statement = prepare(sql);
        statement.bind_all(args...);
        while (statement.step()) {
        }
    }

    // Runs several statements of fixed SQL text (schema steps); never for outside input.
    void execute_script(std::string_view sql);

    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;

  private:
    sqlite3* m_handle;
    std::unordered_map<std::string, std::unique_ptr<sqlite3_stmt, StatementFinalizer>> m_cache;
};

enum class Synchronous { Normal, Full };

// The SQLite database under the data folder: WAL, foreign keys on, `synchronous` set
// explicitly and checked. One connection, used by one transaction at a time.
class Database {
  public:
    static Outcome<std::unique_ptr<Database>> open(const std::filesystem::path& file,
                                                   Synchronous synchronous);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Runs `body(Connection&)` in a write transaction (BEGIN IMMEDIATE). `body` returns an
    // Outcome<T>: a value commits, a refusal rolls back. A database failure inside rolls back,
    // is logged with `what` and becomes a 500 refusal.
    template <typename Body>
    auto write(std::string_view what, Body&& body) -> std::invoke_result_t<Body, Connection&> {
        return run(Mode::Write, what, std::forward<Body>(body));
    }

    // Same for reads: one consistent snapshot, never writes.
    template <typename Body>
    auto read(std::string_view what, Body&& body) -> std::invoke_result_t<Body, Connection&> {
        return run(Mode::Read, what, std::forward<Body>(body));
    }

  private:
    enum class Mode { Read, Write };
    explicit Database(sqlite3* handle);

    template <typename Body>
    auto run(Mode mode, std::string_view what, Body&& body)
        -> std::invoke_result_t<Body, Connection&> {
        using Result = std::invoke_result_t<Body, Connection&>;
        std::scoped_lock lock(m_mutex);
        try {
            begin(mode);
            Result result = body(m_connection);
            if (result)
                commit();
            else
                rollback();
            return result;
        } catch (const Error& error) {
            rollback_after_failure(what, error);
            return Result(internal_failure());
        }
    }

    void begin(Mode mode);
    void commit();
    void rollback();
    void rollback_after_failure(std::string_view what, const Error& error);

    std::mutex m_mutex;
    sqlite3* m_handle;
    Connection m_connection;
};

} // namespace orvane::server::sqlite
