#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvane::server::sql {

// A failure inside a storage backend. It never leaves the storage layer: Database::write and
// Database::read turn it into a logged 500 refusal.
class Error : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// SQL NULL for bind().
struct Null {};

// What a backend does for one prepared statement. Positions of values count from 1,
// columns from 0.
class StatementDriver {
  public:
    virtual ~StatementDriver() = default;
    virtual void bind_text(int index, std::string_view value) = 0;
    virtual void bind_integer(int index, std::int64_t value) = 0;
    virtual void bind_real(int index, double value) = 0;
    virtual void bind_null(int index) = 0;
    virtual void bind_blob(int index, std::string_view bytes) = 0;
    virtual bool step() = 0;
    // Runs the statement for its effect, its rows unread. A backend may send it on with what
    // follows and report its failure there, always before the transaction ends.
    virtual void run() {
        while (step()) {
        }
    }
    virtual bool is_null(int column) const = 0;
    virtual std::string text(int column) const = 0;
    virtual std::int64_t integer(int column) const = 0;
    virtual double real(int column) const = 0;
    virtual std::string blob(int column) const = 0;
    // Back to before the first step, with no values bound.
    virtual void reset() = 0;
};

// A borrowed prepared statement: bind values by position (from 1), step through rows, read
// columns (from 0). It is reset and its bindings cleared when the handle goes away.
class Statement {
  public:
    explicit Statement(StatementDriver* driver) : m_driver(driver) {}
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;

    void bind(int index, std::string_view value) { m_driver->bind_text(index, value); }
    void bind(int index, const std::string& value) { bind(index, std::string_view(value)); }
    void bind(int index, const char* value) { bind(index, std::string_view(value)); }
    void bind(int index, std::int64_t value) { m_driver->bind_integer(index, value); }
    void bind(int index, int value) { bind(index, static_cast<std::int64_t>(value)); }
    void bind(int index, double value) { m_driver->bind_real(index, value); }
    void bind(int index, bool value) { bind(index, static_cast<std::int64_t>(value ? 1 : 0)); }
    void bind(int index, Null) { m_driver->bind_null(index); }
    template <typename T> void bind(int index, const std::optional<T>& value) {
        if (value)
            bind(index, *value);
        else
            bind(index, Null{});
    }
    void bind_blob(int index, std::string_view bytes) { m_driver->bind_blob(index, bytes); }

    template <typename... Args> void bind_all(const Args&... args) {
        int index = 0;
        (bind(++index, args), ...);
    }

    // Moves to the next row: true when there is one, false when done.
    bool step() { return m_driver->step(); }
    void run() { m_driver->run(); }

    bool is_null(int column) const { return m_driver->is_null(column); }
    std::string text(int column) const { return m_driver->text(column); }
    std::optional<std::string> optional_text(int column) const;
    std::int64_t integer(int column) const { return m_driver->integer(column); }
    std::optional<std::int64_t> optional_integer(int column) const;
    double real(int column) const { return m_driver->real(column); }
    std::optional<double> optional_real(int column) const;
    std::string blob(int column) const { return m_driver->blob(column); }

  private:
    StatementDriver* m_driver;
};

} // namespace orvane::server::sql
