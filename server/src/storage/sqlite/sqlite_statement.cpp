#include "storage/sqlite/sqlite_statement.h"

#include <sqlite3.h>

namespace orvane::server::sqlite {

namespace {

void check(sqlite3_stmt* statement, int code, const char* what) {
    if (code != SQLITE_OK)
        throw sql::Error(std::string(what) + ": " + sqlite3_errmsg(sqlite3_db_handle(statement)));
}

} // namespace

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_statement);
}

void SqliteStatement::reset() {
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

void SqliteStatement::bind_text(int index, std::string_view value) {
    check(m_statement,
          sqlite3_bind_text64(m_statement, index, value.data(), value.size(), SQLITE_TRANSIENT,
                              SQLITE_UTF8),
          "bind text");
}

void SqliteStatement::bind_integer(int index, std::int64_t value) {
    check(m_statement, sqlite3_bind_int64(m_statement, index, value), "bind integer");
}

void SqliteStatement::bind_real(int index, double value) {
    check(m_statement, sqlite3_bind_double(m_statement, index, value), "bind real");
}

void SqliteStatement::bind_null(int index) {
    check(m_statement, sqlite3_bind_null(m_statement, index), "bind null");
}

void SqliteStatement::bind_blob(int index, std::string_view bytes) {
    check(m_statement,
          sqlite3_bind_blob64(m_statement, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT),
          "bind blob");
}

bool SqliteStatement::step() {
    const int code = sqlite3_step(m_statement);
    if (code == SQLITE_ROW)
        return true;
    if (code == SQLITE_DONE)
        return false;
    throw sql::Error(std::string("step: ") + sqlite3_errmsg(sqlite3_db_handle(m_statement)));
}

bool SqliteStatement::is_null(int column) const {
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

std::string SqliteStatement::text(int column) const {
    const auto* data = sqlite3_column_text(m_statement, column);
    const int size = sqlite3_column_bytes(m_statement, column);
    return data ? std::string(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size))
                : std::string();
}

std::int64_t SqliteStatement::integer(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

double SqliteStatement::real(int column) const {
    return sqlite3_column_double(m_statement, column);
}

std::string SqliteStatement::blob(int column) const {
    const auto* data = sqlite3_column_blob(m_statement, column);
    const int size = sqlite3_column_bytes(m_statement, column);
    return data ? std::string(static_cast<const char*>(data), static_cast<std::size_t>(size))
                : std::string();
}

} // namespace orvane::server::sqlite
