#pragma once

#include "core/outcome.h"
#include "storage/postgres/pg_statement.h"
#include "storage/sql/database.h"

#include <memory>
#include <string>
#include <unordered_map>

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
    int changes() const override { return m_changes; }
    sql::Dialect dialect() const override { return sql::Dialect::Postgres; }

    // False once the server is gone; such a connection is dropped, not reused.
    bool usable() const;

    // For waiting on notifications.
    PGconn* native() const { return m_connection.get(); }

  protected:
    sql::StatementDriver& driver(std::string_view sql) override;

  private:
    explicit PgConnection(PGconn* connection) : m_connection(connection) {}

    std::unique_ptr<PGconn, ConnectionClose> m_connection;
    std::unordered_map<std::string, std::unique_ptr<PgStatement>> m_cache;
    int m_changes = 0;
};

} // namespace orvane::server::postgres
