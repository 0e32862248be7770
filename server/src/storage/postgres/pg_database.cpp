#include "storage/postgres/pg_database.h"

#include "core/log.h"

#include <utility>

namespace orvane::server::postgres {

namespace {

// Writers take the writers' lock (its key is "orvane" in ASCII) as their transaction opens.
const std::vector<std::string_view> k_begin_write = {
    "BEGIN", "SELECT pg_advisory_xact_lock(122524897734245)"};
const std::vector<std::string_view> k_begin_read = {"BEGIN ISOLATION LEVEL REPEATABLE READ"};

thread_local PgConnection* t_writing = nullptr;

// Marks `connection` as this thread's open write transaction while it lives.
class WritingScope {
  public:
    explicit WritingScope(PgConnection* connection)
        : m_previous(std::exchange(t_writing, connection)) {}
    ~WritingScope() { t_writing = m_previous; }
    WritingScope(const WritingScope&) = delete;
    WritingScope& operator=(const WritingScope&) = delete;

  private:
    PgConnection* m_previous;
};

} // namespace

PgConnection* PgDatabase::writing_on_this_thread() {
    return t_writing;
}

Outcome<std::unique_ptr<PgDatabase>> PgDatabase::open(std::string url, std::size_t connections) {
    ORVANE_TRY(first, PgConnection::connect(url));
    std::unique_ptr<PgDatabase> database(new PgDatabase(std::move(url), connections));
    database->m_open = 1;
    database->m_idle.push_back(std::move(*first));
    return database;
}

Outcome<std::unique_ptr<PgConnection>> PgDatabase::take() {
    std::unique_lock lock(m_mutex);
    m_returned.wait(lock, [&] { return !m_idle.empty() || m_open < m_limit; });
    if (!m_idle.empty()) {
        auto connection = std::move(m_idle.back());
        m_idle.pop_back();
        return connection;
    }
    ++m_open;
    lock.unlock();
    auto connection = PgConnection::connect(m_url);
    if (!connection) {
        lock.lock();
        --m_open;
        m_returned.notify_one();
    }
    return connection;
}

void PgDatabase::give_back(std::unique_ptr<PgConnection> connection) {
    std::scoped_lock lock(m_mutex);
    if (connection->usable())
        m_idle.push_back(std::move(connection));
    else
        --m_open;
    m_returned.notify_one();
}

bool PgDatabase::transact(Mode mode, std::string_view what,
                          const std::function<bool(sql::Connection&)>& body) {
    auto taken = take();
    if (!taken) {
        log_line("database failure in " + std::string(what) + ": " + taken.error().text);
        return false;
    }
    std::unique_ptr<PgConnection> connection = std::move(*taken);
    bool done = true;
    try {
        connection->begin_with_first_use(mode == Mode::Write ? k_begin_write : k_begin_read);
        const WritingScope writing(mode == Mode::Write ? connection.get() : t_writing);
        const bool commit = body(*connection);
        if (mode == Mode::Read)
            connection->end_read();
        else
            connection->end_transaction(commit);
    } catch (const sql::Error& error) {
        log_line("database failure in " + std::string(what) + ": " + error.what());
        if (connection->usable()) {
            try {
                connection->end_transaction(false);
            } catch (const sql::Error&) {
                // The connection is dropped below when the server is gone.
            }
        }
        done = false;
    }
    give_back(std::move(connection));
    return done;
}

} // namespace orvane::server::postgres
