#include "storage/postgres/pg_connection.h"

#include "storage/postgres/placeholders.h"

#include <exception>
#include <libpq-fe.h>
#include <utility>

namespace orvane::server::postgres {

namespace {

// Statements sent on without their answers before they are read: what a transaction sends
// on must not fill the socket while the server waits to answer.
constexpr std::size_t k_most_unread = 256;

} // namespace

void ConnectionClose::operator()(PGconn* connection) const {
    PQfinish(connection);
}

Outcome<std::unique_ptr<PgConnection>> PgConnection::connect(const std::string& url) {
    char* parse_error = nullptr;
    PQconninfoOption* parsed = PQconninfoParse(url.c_str(), &parse_error);
    if (parsed == nullptr) {
        std::string reason = parse_error ? parse_error : "out of memory";
        PQfreemem(parse_error);
        while (!reason.empty() && reason.back() == '\n')
            reason.pop_back();
        return refuse(500, "bad database URL: " + reason);
    }
    PQconninfoFree(parsed);

    std::unique_ptr<PgConnection> connection(new PgConnection(PQconnectdb(url.c_str())));
    PGconn* raw = connection->m_connection.get();
    if (raw == nullptr || PQstatus(raw) != CONNECTION_OK) {
        std::string reason = raw ? PQerrorMessage(raw) : "out of memory";
        while (!reason.empty() && reason.back() == '\n')
            reason.pop_back();
        return refuse(500, "cannot connect to the database: " + reason);
    }
    // Notices ("already exists, skipping") are for people at a terminal.
    PQsetNoticeProcessor(
        raw, [](void*, const char*) {}, nullptr);
    if (PQsetClientEncoding(raw, "UTF8") != 0)
        return refuse(500, "the database does not speak UTF-8");
    return connection;
}

bool PgConnection::usable() const {
    return !m_left_in_pipeline && PQstatus(m_connection.get()) == CONNECTION_OK;
}

void PgConnection::execute_script(std::string_view sql) {
    collect();
    PGconn* raw = m_connection.get();
    std::string script;
    for (const std::string_view step : std::exchange(m_waiting_begin, {}))
        script.append(step).append("; ");
    script.append(sql);
    checked(raw, PQexec(raw, script.c_str()), "script");
}

void PgConnection::begin_with_first_use(std::vector<std::string_view> steps) {
    for (const std::string_view step : steps)
        prepare_step(step);
    prepare_step("COMMIT");
    prepare_step("ROLLBACK");
    m_waiting_begin = std::move(steps);
    m_in_transaction = true;
}

void PgConnection::end_transaction(bool commit) {
    if (!std::exchange(m_in_transaction, false) || !std::exchange(m_waiting_begin, {}).empty())
        return;
    if (commit)
        queue_steps({"COMMIT"}, "end");
    // A failure among what was sent on fails the transaction, refused or not, and leaves it
    // open on the server until it is rolled back.
    std::exception_ptr failure;
    try {
        collect();
        if (commit)
            return;
    } catch (const sql::Error&) {
        failure = std::current_exception();
    }
    queue_steps({"ROLLBACK"}, "end");
    collect();
    if (failure)
        std::rethrow_exception(failure);
}

void PgConnection::end_read() {
    // A read that sent statements on waits for their answers.
    if (!m_queued.empty() || !m_waiting_begin.empty()) {
        end_transaction(true);
        return;
    }
    m_in_transaction = false;
    queue_steps({"COMMIT"}, "end");
    PGconn* raw = m_connection.get();
    if (PQpipelineSync(raw) != 1 || PQflush(raw) != 0)
        send_failed("end");
    m_queued.clear();
    m_end_unread = true;
}

Result PgConnection::run_prepared(const std::string& name, const std::vector<const char*>& values,
                                  const std::vector<int>& lengths,
                                  const std::vector<int>& formats) {
    queue_prepared(name, values, lengths, formats);
    return std::move(collect().back());
}

void PgConnection::send_prepared(const std::string& name, const std::vector<const char*>& values,
                                 const std::vector<int>& lengths, const std::vector<int>& formats) {
    // Outside a transaction nothing would come to carry the answer back.
    if (!m_in_transaction) {
        m_changes = tuples_changed(run_prepared(name, values, lengths, formats));
        return;
    }
    queue_prepared(name, values, lengths, formats);
    // Unread answers pile up on the server's side of the socket: read them now and then.
    if (m_queued.size() >= k_most_unread)
        collect();
}

int PgConnection::changes() {
    const std::vector<Result> answers = collect();
    if (!answers.empty())
        m_changes = tuples_changed(answers.back());
    return m_changes;
}

void PgConnection::queue_steps(const std::vector<std::string_view>& steps, std::string_view what) {
    PGconn* raw = m_connection.get();
    if (m_left_in_pipeline || PQenterPipelineMode(raw) != 1)
        send_failed(what);
    for (const std::string_view step : steps) {
        if (PQsendQueryPrepared(raw, m_steps.at(std::string(step)).c_str(), 0, nullptr, nullptr,
                                nullptr, 0) != 1)
            send_failed(what);
        m_queued.push_back(what);
    }
}

void PgConnection::queue_prepared(const std::string& name, const std::vector<const char*>& values,
                                  const std::vector<int>& lengths,
                                  const std::vector<int>& formats) {
    // Enters the pipeline, with no steps as well.
    queue_steps(std::exchange(m_waiting_begin, {}), "begin");
    PGconn* raw = m_connection.get();
    if (PQsendQueryPrepared(raw, name.c_str(), static_cast<int>(values.size()), values.data(),
                            lengths.data(), formats.data(), 0) != 1)
        send_failed("run");
    m_queued.push_back("run");
}

void PgConnection::prepare_step(std::string_view step) {
    const std::string text(step);
    if (m_steps.count(text) != 0)
        return;
    collect();
    std::string name = "t" + std::to_string(m_steps.size() + 1);
    PGconn* raw = m_connection.get();
    checked(raw, PQprepare(raw, name.c_str(), text.c_str(), 0, nullptr), "prepare " + text);
    m_steps.emplace(text, std::move(name));
}

std::vector<Result> PgConnection::collect() {
    PGconn* raw = m_connection.get();
    const bool end_unread = std::exchange(m_end_unread, false);
    const std::vector<std::string_view> queued = std::exchange(m_queued, {});
    if (!queued.empty() && PQpipelineSync(raw) != 1)
        send_failed(queued.front());
    std::vector<Result> earlier = end_unread ? read_to_sync() : std::vector<Result>{};
    std::vector<Result> answers = queued.empty() ? std::vector<Result>{} : read_to_sync();
    leave_pipeline();
    if (end_unread)
        checked(raw, earlier.empty() ? nullptr : earlier.front().release(), "end");
    for (std::size_t i = 0; i < answers.size(); ++i)
        answers[i] = checked(raw, answers[i].release(), queued[i]);
    if (answers.size() < queued.size())
        checked(raw, nullptr, queued[answers.size()]);
    return answers;
}

std::vector<Result> PgConnection::read_to_sync() {
    PGconn* raw = m_connection.get();
    std::vector<Result> answers;
    // Each command's answer ends with a null; two in a row mean nothing more will come.
    bool ended = false;
    for (;;) {
        PGresult* answer = PQgetResult(raw);
        if (answer == nullptr) {
            if (std::exchange(ended, true) || !usable())
                break;
            continue;
        }
        ended = false;
        if (PQresultStatus(answer) == PGRES_PIPELINE_SYNC) {
            PQclear(answer);
            break;
        }
        answers.emplace_back(answer);
    }
    return answers;
}

void PgConnection::leave_pipeline() {
    // Answers left unread keep the connection in the pipeline: it is not used again.
    if (PQexitPipelineMode(m_connection.get()) != 1)
        m_left_in_pipeline = true;
}

void PgConnection::send_failed(std::string_view what) {
    m_left_in_pipeline = true;
    throw PgError("", std::string(what) + ": " + PQerrorMessage(m_connection.get()));
}

sql::StatementDriver& PgConnection::driver(std::string_view sql) {
    const std::string key(sql);
    auto found = m_cache.find(key);
    if (found == m_cache.end()) {
        collect();
        const NumberedSql numbered = number_placeholders(sql);
        std::string name = "s" + std::to_string(m_cache.size() + 1);
        PGconn* raw = m_connection.get();
        checked(raw,
                PQprepare(raw, name.c_str(), numbered.text.c_str(), numbered.parameters, nullptr),
                "prepare " + numbered.text);
        found = m_cache
                    .emplace(key, std::make_unique<PgStatement>(*this, std::move(name),
                                                                numbered.parameters, m_changes))
                    .first;
    }
    return *found->second;
}

} // namespace orvane::server::postgres
