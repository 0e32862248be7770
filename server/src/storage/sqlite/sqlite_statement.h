#pragma once

#include "storage/sql/statement.h"

struct sqlite3_stmt;

namespace orvane::server::sqlite {

// One prepared SQLite statement, finalised with its owner.
class SqliteStatement final : public sql::StatementDriver {
  public:
    explicit SqliteStatement(sqlite3_stmt* statement) : m_statement(statement) {}
    ~SqliteStatement() override;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void bind_text(int index, std::string_view value) override;
    void bind_integer(int index, std::int64_t value) override;
    void bind_real(int index, double value) override;
    void bind_null(int index) override;
    void bind_blob(int index, std::string_view bytes) override;
    bool step() override;
    bool is_null(int column) const override;
    std::string text(int column) const override;
    std::int64_t integer(int column) const override;
    double real(int column) const override;
    std::string blob(int column) const override;
    void reset() override;

  private:
    sqlite3_stmt* m_statement;
};

} // namespace orvane::server::sqlite
