/*
 * Runs prepared statements through libpq and reads their answers cell by cell. Bound values wait
 * as strings, with a format flag each, until step or run hands them to the connection. The first
 * step fetches the whole result; later ones only move a row index, which the column readers check
 * through value(). Binding again changes nothing in those rows until reset drops both result and
 * bindings.
 */
#include "storage/postgres/pg_statement.h"

#include "storage/postgres/pg_connection.h"

#include <charconv>
#include <libpq-fe.h>

namespace orvane::server::postgres {

void ResultClear::operator()(PGresult* result) const {
    PQclear(result);
}

Result checked(PGconn* connection, PGresult* raw, std::string_view what) {
    // Owned from here on, so a throw frees it too; PgError copies the code and message that point
    // into it first.
    Result result(raw);
    // libpq gives no result when it runs out of memory or can't send the command; the message then
    // comes from the connection and the code is empty.
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)
        return result;
    const char* code = result ? PQresultErrorField(result.get(), PG_DIAG_SQLSTATE) : nullptr;
    const char* message = result ? PQresultErrorMessage(result.get()) : PQerrorMessage(connection);
    throw PgError(code ? code : "", std::string(what) + ": " + message);
}

int tuples_changed(const Result& answer) {
    const char* changed = PQcmdTuples(answer.get());
    // The count is an empty string for commands such as CREATE TABLE, which std::stoi would
    // reject.
    return *changed ? std::stoi(changed) : 0;
}

PgStatement::PgStatement(PgConnection& connection, std::string name, int parameters, int& changes)
    : m_connection(connection), m_name(std::move(name)),
      m_values(static_cast<std::size_t>(parameters)),
      m_formats(static_cast<std::size_t>(parameters), 0), m_changes(changes) {}

void PgStatement::set(int index, std::optional<std::string> value, int format) {
    if (index < 1 || static_cast<std::size_t>(index) > m_values.size())
        throw sql::Error("bind: no placeholder " + std::to_string(index) + " in " + m_name);
    m_values[static_cast<std::size_t>(index - 1)] = std::move(value);
    m_formats[static_cast<std::size_t>(index - 1)] = format;
}

void PgStatement::bind_text(int index, std::string_view value) {
    set(index, std::string(value), 0);
}

void PgStatement::bind_integer(int index, std::int64_t value) {
    set(index, std::to_string(value), 0);
}

void PgStatement::bind_real(int index, double value) {
    // The shortest text that reads back as the same double has at most 24 characters, as in
    // -2.2250738585072014e-308.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    set(index, std::string(buffer, written.ptr), 0);
}

void PgStatement::bind_null(int index) {
    set(index, std::nullopt, 0);
}

void PgStatement::bind_blob(int index, std::string_view bytes) {
    set(index, std::string(bytes), 1);
}

std::pair<std::vector<const char*>, std::vector<int>> PgStatement::values_and_lengths() const {
    std::vector<const char*> values;
    std::vector<int> lengths;
    for (const auto& value : m_values) {
        // A null pointer means SQL NULL; an empty string keeps a real pointer with length 0. These
        // pointers hold only until the next bind or reset.
        values.push_back(value ? value->data() : nullptr);
        lengths.push_back(value ? static_cast<int>(value->size()) : 0);
    }
    return {std::move(values), std::move(lengths)};
}

void PgStatement::run() {
    const auto [values, lengths] = values_and_lengths();
    m_connection.send_prepared(m_name, values, lengths, m_formats);
}

bool PgStatement::step() {
    if (!m_result) {
        const auto [values, lengths] = values_and_lengths();
        m_result = m_connection.run_prepared(m_name, values, lengths, m_formats);
        m_changes = tuples_changed(m_result);
        m_row = -1;
    }
    // With two rows the index goes from -1 to 0 and 1 (true), then 2 (false). Further calls stay
    // false and don't run the statement again.
    ++m_row;
    return m_row < PQntuples(m_result.get());
}

const char* PgStatement::value(int column) const {
    if (!m_result || m_row < 0 || m_row >= PQntuples(m_result.get()) || column < 0 ||
        column >= PQnfields(m_result.get()))
        throw sql::Error("read: no column " + std::to_string(column) + " in " + m_name);
    return PQgetvalue(m_result.get(), m_row, column);
}

bool PgStatement::is_null(int column) const {
    value(column);
    return PQgetisnull(m_result.get(), m_row, column) != 0;
}

std::string PgStatement::text(int column) const {
    const char* text = value(column);
    return std::string(text, static_cast<std::size_t>(PQgetlength(m_result.get(), m_row, column)));
}

std::int64_t PgStatement::integer(int column) const {
    const std::string_view text = value(column);
    // Comparisons come back as booleans, where SQLite gives 1 and 0.
    if (text == "t")
        return 1;
    // A NULL arrives as empty text and so reads as 0; is_null tells the two apart.
    if (text == "f" || text.empty())
        return 0;
    std::int64_t number = 0;
    const auto parsed = std::from_chars(text.data(), text.data() + text.size(), number);
    if (parsed.ec != std::errc())
        throw sql::Error("read: not an integer in " + m_name);
    return number;
}

double PgStatement::real(int column) const {
    const char* text = value(column);
    return *text ? std::strtod(text, nullptr) : 0.0;
}

std::string PgStatement::blob(int column) const {
    std::size_t size = 0;
    // The bytes arrive as text, by default in hex: "Hi" comes as \x4869. The size is kept because
    // decoded bytes may include zeros.
    unsigned char* bytes =
        PQunescapeBytea(reinterpret_cast<const unsigned char*>(value(column)), &size);
    if (bytes == nullptr)
        throw sql::Error("read: bad bytes in " + m_name);
    std::string copy(reinterpret_cast<const char*>(bytes), size);
    PQfreemem(bytes);
    return copy;
}

void PgStatement::reset() {
    m_result.reset();
    m_row = -1;
    // A placeholder without a value is sent as NULL, so one not bound again doesn't repeat its old
    // value.
    for (auto& value : m_values)
        value.reset();
    std::fill(m_formats.begin(), m_formats.end(), 0);
}

} // namespace orvane::server::postgres
