#pragma once

#include "core/outcome.h"
#include "storage/sql/statement.h"

#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace orvane::server::sql {

// The engines differ in a few places the stores cannot write one way for both.
enum class Dialect { Sqlite, Postgres };

// What a transaction body works with: one connection and its cached prepared statements.
// Only the storage layer sees this; routes use the store interfaces.
class Connection {
  public:
    virtual ~Connection() = default;

    // A prepared statement for `sql`, prepared once and reused. Values are always bound,
    // never pasted into the text. Placeholders are `?` or `?N`.
    Statement prepare(std::string_view sql) { return Statement(&driver(sql)); }

    // Runs a statement for its effect; its failure may be reported by the next statement
    // that reads rows, by changes() or by the transaction's end.
    template <typename... Args> void execute(std::string_view sql, const Args&... args) {
        Statement statement = prepare(sql);
        statement.bind_all(args...);
        statement.run();
    }

    // Runs several statements of fixed SQL text (schema steps); never for outside input.
    virtual void execute_script(std::string_view sql) = 0;

    // Rows changed by the last INSERT, UPDATE or DELETE.
    virtual int changes() = 0;

    virtual Dialect dialect() const = 0;

  protected:
    virtual StatementDriver& driver(std::string_view sql) = 0;
};

// A database the stores run transactions on.
class Database {
  public:
    virtual ~Database() = default;

    // Runs `body(Connection&)` in a write transaction. `body` returns an Outcome<T>: a value
    // commits, a refusal rolls back. A database failure inside rolls back, is logged with
    // `what` and becomes a 500 refusal. A backend may run `body` again when a concurrent
    // writer forced a retry, so `body` keeps its effects inside the transaction.
    template <typename Body>
    auto write(std::string_view what, Body&& body) -> std::invoke_result_t<Body, Connection&> {
        return run(Mode::Write, what, std::forward<Body>(body));
    }

    // Same for reads: one consistent snapshot, never writes.
    template <typename Body>
    auto read(std::string_view what, Body&& body) -> std::invoke_result_t<Body, Connection&> {
        return run(Mode::Read, what, std::forward<Body>(body));
    }

  protected:
    enum class Mode { Read, Write };

    // Runs `body` in a transaction, committed when it returns true and rolled back when it
    // returns false. False when the database failed (logged with `what`): nothing committed.
    virtual bool transact(Mode mode, std::string_view what,
                          const std::function<bool(Connection&)>& body) = 0;

  private:
    template <typename Body>
    auto run(Mode mode, std::string_view what, Body&& body)
        -> std::invoke_result_t<Body, Connection&> {
        using Result = std::invoke_result_t<Body, Connection&>;
        std::optional<Result> result;
        const bool done = transact(mode, what, [&](Connection& connection) {
            result.reset();
            result.emplace(body(connection));
            return static_cast<bool>(*result);
        });
        if (!done)
            return Result(internal_failure());
        return std::move(*result);
    }
};

} // namespace orvane::server::sql
