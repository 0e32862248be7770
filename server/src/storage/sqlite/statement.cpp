#include "storage/sqlite/statement.h"

#include <sqlite3.h>

namespace orvane::server::sqlite {

namespace {

void check(sqlite3_stmt* statement, int code, const char* what) {
    if (code != SQLITE_OK)
        throw Error(std::string(what) + ": " + sqlite3_errmsg(sqlite3_db_handle(statement)));
}

} // namespace

void StatementFinalizer::operator()(sqlite3_stmt* statement) const {
    sqlite3_finalize(statement);
}

Statement::~Statement() {
    if (m_statement) {
        sqlite3_reset(m_statement);
        sqlite3_clear_bindings(m_statement);
    }
}

Statement::Statement(Statement&& other) noexcept : m_statement(other.m_statement) {
    other.m_statement = nullptr;
}

void Statement::bind(int index, std::string_view value) {
    check(m_statement,
          sqlite3_bind_text64(m_statement, index, value.data(), value.size(), SQLITE_TRANSIENT,
                              SQLITE_UTF8),
          "bind text");
}

void Statement::bind(int index, std::int64_t value) {
    check(m_statement, sqlite3_bind_int64(m_statement, index, value), "bind integer");
}

void Statement::bind(int index, double value) {
    check(m_statement, sqlite3_bind_double(m_statement, index, value), "bind real");
}

void Statement::bind(int index, Null) {
    check(m_statement, sqlite3_bind_null(m_statement, index), "bind null");
}

void Statement::bind_blob(int index, std::string_view bytes) {
    check(m_statement,
          sqlite3_bind_blob64(m_statement, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT),
          "bind blob");
}

bool Statement::step() {
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    throw Error(std::string("step: ") + sqlite3_errmsg(sqlite3_db_handle(m_statement)));
}

bool Statement::is_null(int column) const {
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

std::string Statement::text(int column) const {
    const auto* data = sqlite3_column_text(m_statement, column);
    const int size = sqlite3_column_bytes(m_statement, column);
    return data ? std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size))
                : std::string();
}

std::optional<std::string> Statement::optional_text(int column) const {
    if (is_null(column))
        return std::nullopt;
    return text(column);
}

std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

std::optional<std::int64_t> Statement::optional_integer(int column) const {
    if (is_null(column))
        return std::nullopt;
    return integer(column);
}

double Statement::real(int column) const {
    return sqlite3_column_double(m_statement, column);
}

std::optional<double> Statement::optional_real(int column) const {
    if (is_null(column))
        return std::nullopt;
    return real(column);
}

std::string Statement::blob(int column) const {
    const auto* data = sqlite3_column_blob(m_statement, column);
    const int size = sqlite3_column_bytes(m_statement, column);
    return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))
                : std::string();
}

} // namespace orvane::server::sqlite
