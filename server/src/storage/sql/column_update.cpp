/*
 * Gathers the columns and values of one change and writes them as a single UPDATE of the row with
 * the given id. Each set call appends a name and a binder holding its own copy of the value; run
 * builds the SQL from the names and then binds in the same order, so both lists must stay in step.
 */
#include "storage/sql/column_update.h"

namespace orvane::server::sql {

void ColumnUpdate::set(std::string_view column, std::optional<std::string> value) {
    m_columns.emplace_back(column);
    m_binders.emplace_back([value = std::move(value)](Statement& statement, int index) {
        statement.bind(index, value);
    });
}

void ColumnUpdate::set(std::string_view column, std::optional<std::int64_t> value) {
    m_columns.emplace_back(column);
    m_binders.emplace_back(
        [value](Statement& statement, int index) { statement.bind(index, value); });
}

void ColumnUpdate::set(std::string_view column, double value) {
    m_columns.emplace_back(column);
    m_binders.emplace_back(
        [value](Statement& statement, int index) { statement.bind(index, value); });
}

void ColumnUpdate::run(Connection& connection, std::string_view table, std::string_view id) const {
    // With no columns the SET list would be blank and the SQL invalid.
    if (empty())
        return;
    std::string sql = "UPDATE " + std::string(table) + " SET ";
    for (std::size_t i = 0; i < m_columns.size(); ++i)
        sql += (i ? ", " : "") + m_columns[i] + " = ?";
    sql += " WHERE id = ?";
    Statement statement = connection.prepare(sql);
    // Positions count from 1: with columns a and b the values take 1 and 2, and the id takes 3.
    int index = 0;
    for (const Binder& bind : m_binders)
        bind(statement, ++index);
    statement.bind(++index, id);
    while (statement.step()) {
    }
}

} // namespace orvane::server::sql
