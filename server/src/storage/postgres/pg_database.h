#pragma once

#include "core/outcome.h"
#include "storage/postgres/pg_connection.h"
#include "storage/sql/database.h"

#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orvane::server::postgres {

// A PostgreSQL database shared by every service process, through a small pool of
// connections. Write transactions take one database-wide lock, so writers run one after
// another across all processes, as SQLite's do within one; reads run side by side, each on
// one snapshot.
class PgDatabase final : public sql::Database {
  public:
    // Connects once to check `url`; more connections open as they are needed, up to
    // `connections`.
    static Outcome<std::unique_ptr<PgDatabase>> open(std::string url, std::size_t connections);

    // The connection of the write transaction this thread has open, or null: what is sent on
    // it (a notification) goes out with its commit.
    static PgConnection* writing_on_this_thread();

  protected:
    bool transact(Mode mode, std::string_view what,
                  const std::function<bool(sql::Connection&)>& body) override;

  private:
    PgDatabase(std::string url, std::size_t connections)
        : m_url(std::move(url)), m_limit(connections) {}

    Outcome<std::unique_ptr<PgConnection>> take();
    void give_back(std::unique_ptr<PgConnection> connection);

    std::string m_url;
    std::size_t m_limit;
    std::mutex m_mutex;
    std::condition_variable m_returned;
    std::vector<std::unique_ptr<PgConnection>> m_idle;
    std::size_t m_open = 0;
};

} // namespace orvane::server::postgres
