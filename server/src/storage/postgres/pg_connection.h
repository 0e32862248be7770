#pragma once

#include "core/outcome.h"
#include "storage/postgres/pg_statement.h"
#include "storage/sql/database.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvane::server::postgres {

struct ConnectionClose {
    void operator()(PGconn* connection) const;
};

// One server connection with its prepared statements.
class PgConnection final : public sql::Connection {
  public:
    // Connects to `url`; the refusal says why not.
    static Outcome<std::unique_ptr<PgConnection>> connect(const std::string& url);

    void execute_script(std::string_view sql) override;

    // Opens a transaction with `steps` (statements without parameters), sent together with
    // whatever the transaction runs first: one round trip fewer per transaction.
    void begin_with_first_use(std::vector<std::string_view> steps);
    // Commits or rolls back the transaction; nothing crosses when it never began.
    void end_transaction(bool commit);

    // Runs the prepared statement `name`, after the transaction's opening when it waits.
    Result run_prepared(const std::string& name, const std::vector<const char*>& values,
                        const std::vector<int>& lengths, const std::vector<int>& formats);
    int changes() const override { return m_changes; }
    sql::Dialect dialect() const override { return sql::Dialect::Postgres; }

    // False once the server is gone (or the connection cannot be used again); such a
    // connection is dropped, not reused.
    bool usable() const;

    // For waiting on notifications.
    PGconn* native() const { return m_connection.get(); }

  protected:
    sql::StatementDriver& driver(std::string_view sql) override;

  private:
    explicit PgConnection(PGconn* connection) : m_connection(connection) {}

    std::unique_ptr<PGconn, ConnectionClose> m_connection;
    std::unordered_map<std::string, std::unique_ptr<PgStatement>> m_cache;
    std::vector<std::string_view> m_waiting_begin;
    bool m_left_in_pipeline = false;
    int m_changes = 0;
};

} // namespace orvane::server::postgres
