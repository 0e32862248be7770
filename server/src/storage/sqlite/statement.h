#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3_stmt;

namespace orvane::server::sqlite {

// A failure inside the SQLite backend. It never leaves the backend: Database::write and
// Database::read turn it into a logged 500 refusal.
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
};

// SQL NULL for bind().
struct Null {};

// A borrowed prepared statement: bind values by position (from 1), step through rows, read
// columns (from 0). It is reset and its bindings cleared when the handle goes away.
class Statement {
  public:
    explicit Statement(sqlite3_stmt* statement) : m_statement(statement) {}
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;

    void bind(int index, std::string_view value);
    void bind(int index, const std::string& value) { bind(index, std::string_view(value)); }
    void bind(int index, const char* value) { bind(index, std::string_view(value)); }
    void bind(int index, std::int64_t value);
    void bind(int index, int value) { bind(index, static_cast<std::int64_t>(value)); }
    void bind(int index, double value);
    void bind(int index, bool value) { bind(index, static_cast<std::int64_t>(value ? 1 : 0)); }
    void bind(int index, Null);
    template <typename T> void bind(int index, const std::optional<T>& value) {
        if (value)
            bind(index, *value);
        else
            bind(index, Null{});
    }
    void bind_blob(int index, std::string_view bytes);

    template <typename... Args> void bind_all(const Args&... args) {
        int index = 0;
        (bind(++index, args), ...);
    }

    // Moves to the next row: true when there is one, false when done.
    bool step();

    bool is_null(int column) const;
    std::string text(int column) const;
    std::optional<std::string> optional_text(int column) const;
    std::int64_t integer(int column) const;
    std::optional<std::int64_t> optional_integer(int column) const;
    double real(int column) const;
    std::optional<double> optional_real(int column) const;
    std::string blob(int column) const;

  private:
    sqlite3_stmt* m_statement;
};

} // namespace orvane::server::sqlite
