#include "storage/postgres/pg_connection.h"

#include "storage/postgres/placeholders.h"

#include <libpq-fe.h>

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
    return PQstatus(m_connection.get()) == CONNECTION_OK;
}

void PgConnection::execute_script(std::string_view sql) {
    PGconn* raw = m_connection.get();
    checked(raw, PQexec(raw, std::string(sql).c_str()), "script");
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
                    .emplace(key, std::make_unique<PgStatement>(raw, std::move(name),
                                                                numbered.parameters, m_changes))
                    .first;
    }
    return *found->second;
}

} // namespace orvane::server::postgres
