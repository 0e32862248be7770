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

// One server connection with its prepared statements. Inside a transaction, commands go
// out in libpq's pipeline and are answered together when one needs its answer: the
// transaction's opening travels with its first statement, statements run for their effect
// travel with the next one, and a read's end travels with the connection's next work.
class PgConnection final : public sql::Connection {
  public:
    // Connects to `url`; the refusal says why not.
    static Outcome<std::unique_ptr<PgConnection>> connect(const std::string& url);

    void execute_script(std::string_view sql) override;

    // Opens a transaction with `steps` (statements without parameters), sent together with
    // whatever the transaction runs first.
    void begin_with_first_use(std::vector<std::string_view> steps);
    // Commits or rolls back the transaction and waits for the answer; nothing crosses when it
    // never began, and nothing happens once it has ended. Throws when a statement sent on
    // failed (the transaction is then rolled back) or when the end itself failed.
    void end_transaction(bool commit);
    // Ends a read transaction without waiting for the answer. A read's end changes nothing.
    void end_read();

    // Runs the prepared statement `name` and gives its answer.
    Result run_prepared(const std::string& name, const std::vector<const char*>& values,
                        const std::vector<int>& lengths, const std::vector<int>& formats);
    // Runs it for its effect: inside a transaction it is answered with the next command
    // that needs an answer.
    void send_prepared(const std::string& name, const std::vector<const char*>& values,
                       const std::vector<int>& lengths, const std::vector<int>& formats);
    int changes() override;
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

    // Prepares a transaction's step (BEGIN, COMMIT ...) once: they come with every transaction.
    void prepare_step(std::string_view step);
    // Put commands in the pipeline; a statement goes behind the transaction's opening when
    // that waits.
    void queue_steps(const std::vector<std::string_view>& steps, std::string_view what);
    void queue_prepared(const std::string& name, const std::vector<const char*>& values,
                        const std::vector<int>& lengths, const std::vector<int>& formats);
    // Ends what is queued with a sync and reads every answer, the end of an earlier read
    // first; the first failure is thrown. Gives the answers of what was queued.
    std::vector<Result> collect();
    // Reads the answers of the pipeline up to its next sync; stops early when the connection
    // fails on the way.
    std::vector<Result> read_to_sync();
    // Leaves the pipeline; a connection that cannot is not used again.
    void leave_pipeline();
    // Throws for a command that could not be sent; the connection is not used again.
    [[noreturn]] void send_failed(std::string_view what);

    std::unique_ptr<PGconn, ConnectionClose> m_connection;
    std::unordered_map<std::string, std::unique_ptr<PgStatement>> m_cache;
    // Transaction steps by their text, with the names they are prepared under.
    std::unordered_map<std::string, std::string> m_steps;
    std::vector<std::string_view> m_waiting_begin;
    bool m_in_transaction = false;
    // What each command sent since the last sync is, for its failure's message.
    std::vector<std::string_view> m_queued;
    // A read's end was sent and its answer not yet read.
    bool m_end_unread = false;
    bool m_left_in_pipeline = false;
    int m_changes = 0;
};

} // namespace orvane::server::postgres
