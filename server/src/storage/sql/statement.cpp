#include "storage/sql/statement.h"

namespace orvane::server::sql {

Statement::~Statement() {
    if (m_driver)
        m_driver->reset();
}

Statement::Statement(Statement&& other) noexcept : m_driver(other.m_driver) {
    other.m_driver = nullptr;
}

std::optional<std::string> Statement::optional_text(int column) const {
    if (is_null(column))
        return std::nullopt;
    return text(column);
}

std::optional<std::int64_t> Statement::optional_integer(int column) const {
    if (is_null(column))
        return std::nullopt;
    return integer(column);
}

std::optional<double> Statement::optional_real(int column) const {
    if (is_null(column))
        return std::nullopt;
    return real(column);
}

} // namespace orvane::server::sql
