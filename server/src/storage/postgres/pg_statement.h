#pragma once

#include "storage/sql/statement.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

typedef struct pg_conn PGconn;
typedef struct pg_result PGresult;

namespace orvane::server::postgres {

class PgConnection;

// A failure PostgreSQL reported, with its SQLSTATE code.
class PgError : public sql::Error {
  public:
    PgError(std::string code, const std::string& message)
        : sql::Error(message), m_code(std::move(code)) {}
    const std::string& code() const { return m_code; }

  private:
    std::string m_code;
};

struct ResultClear {
    void operator()(PGresult* result) const;
};
using Result = std::unique_ptr<PGresult, ResultClear>;

// Throws PgError unless `result` finished well; gives it back otherwise.
Result checked(PGconn* connection, PGresult* result, std::string_view what);
// Rows the statement answered by `answer` changed (or returned).
int tuples_changed(const Result& answer);

// One statement prepared on the server under `name`. Values travel as text (bytes as
// binary) and the server infers their types from where they stand; rows come back as text.
// The first step runs the statement and keeps its whole result.
class PgStatement final : public sql::StatementDriver {
  public:
    PgStatement(PgConnection& connection, std::string name, int parameters, int& changes);

    void bind_text(int index, std::string_view value) override;
    void bind_integer(int index, std::int64_t value) override;
    void bind_real(int index, double value) override;
    void bind_null(int index) override;
    void bind_blob(int index, std::string_view bytes) override;
    bool step() override;
    void run() override;
    bool is_null(int column) const override;
    std::string text(int column) const override;
    std::int64_t integer(int column) const override;
    double real(int column) const override;
    std::string blob(int column) const override;
    void reset() override;

  private:
    void set(int index, std::optional<std::string> value, int format);
    // The bound values as libpq takes them, pointing into m_values.
    std::pair<std::vector<const char*>, std::vector<int>> values_and_lengths() const;
    const char* value(int column) const;

    PgConnection& m_connection;
    std::string m_name;
    std::vector<std::optional<std::string>> m_values;
    std::vector<int> m_formats;
    int& m_changes;
    Result m_result;
    int m_row = -1;
};

} // namespace orvane::server::postgres
