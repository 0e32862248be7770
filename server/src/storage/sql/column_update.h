#pragma once

#include "storage/sql/database.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::server::sql {

// An UPDATE of the columns a change names. Column names come from code, never from input;
// every value is bound.
class ColumnUpdate {
  public:
    void set(std::string_view column, std::optional<std::string> value);
    void set(std::string_view column, std::optional<std::int64_t> value);
    void set(std::string_view column, double value);

    bool empty() const { return m_columns.empty(); }

    // Runs `UPDATE table SET … WHERE id = ?` when any column is set.
    void run(Connection& connection, std::string_view table, std::string_view id) const;

  private:
    // Binds one value at its position.
    using Binder = std::function<void(Statement&, int)>;
    std::vector<std::string> m_columns;
    std::vector<Binder> m_binders;
};

} // namespace orvane::server::sql
