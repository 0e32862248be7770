#include "storage/postgres/pg_connection.h"

#include "storage/postgres/placeholders.h"

#include <libpq-fe.h>
#include <utility>

namespace orvane::server::postgres {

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
    PGconn* raw = m_connection.get();
    std::string script;
    for (const std::string_view step : std::exchange(m_waiting_begin, {}))
        script.append(step).append("; ");
    script.append(sql);
    checked(raw, PQexec(raw, script.c_str()), "script");
}

void PgConnection::begin_with_first_use(std::vector<std::string_view> steps) {
    m_waiting_begin = std::move(steps);
}

void PgConnection::end_transaction(bool commit) {
    if (!std::exchange(m_waiting_begin, {}).empty())
        return;
    execute_script(commit ? "COMMIT" : "ROLLBACK");
}

Result PgConnection::run_prepared(const std::string& name, const std::vector<const char*>& values,
                                  const std::vector<int>& lengths,
                                  const std::vector<int>& formats) {
    PGconn* raw = m_connection.get();
    const int count = static_cast<int>(values.size());
    if (m_waiting_begin.empty())
        return checked(raw,
                       PQexecPrepared(raw, name.c_str(), count, values.data(), lengths.data(),
                                      formats.data(), 0),
                       "run");
    // The opening steps and the statement go out in one pipeline and are answered together.
    const std::vector<std::string_view> steps = std::exchange(m_waiting_begin, {});
    if (PQenterPipelineMode(raw) != 1)
        return checked(raw, nullptr, "begin");
    bool sent = true;
    for (const std::string_view step : steps)
        sent = sent && PQsendQueryParams(raw, std::string(step).c_str(), 0, nullptr, nullptr,
                                         nullptr, nullptr, 0) == 1;
    sent = sent && PQsendQueryPrepared(raw, name.c_str(), count, values.data(), lengths.data(),
                                       formats.data(), 0) == 1;
    sent = sent && PQpipelineSync(raw) == 1;
    // Every answer is read up to the sync, so the connection leaves the pipeline clean; the
    // first failure is the one reported.
    std::vector<Result> answers;
    // Each command's answer ends with a null; two in a row mean nothing more will come.
    bool ended = false;
    while (sent) {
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
    // Answers left unread keep the connection in the pipeline: it is not used again.
    if (PQexitPipelineMode(raw) != 1)
        m_left_in_pipeline = true;
    if (!sent || answers.size() != steps.size() + 1)
        return checked(raw, nullptr, "begin");
    for (std::size_t i = 0; i < steps.size(); ++i)
        checked(raw, answers[i].release(), "begin");
    return checked(raw, answers.back().release(), "run");
}

sql::StatementDriver& PgConnection::driver(std::string_view sql) {
    const std::string key(sql);
    auto found = m_cache.find(key);
    if (found == m_cache.end()) {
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
