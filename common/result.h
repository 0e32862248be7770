#pragma once

#include <utility>
#include <variant>

namespace orvane::common {

// The outcome of an operation at a module edge: a value, or an error of type E saying why
// there is none. Each program names its own error type and an alias over this template.
template <typename T, typename E> class [[nodiscard]] Result {
  public:
    Result(T value) : m_value(std::in_place_index<0>, std::move(value)) {}
    Result(E error) : m_value(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return m_value.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(m_value); }
    const T& value() const& { return std::get<0>(m_value); }
    T&& value() && { return std::get<0>(std::move(m_value)); }
    const E& error() const { return std::get<1>(m_value); }

    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

  private:
    std::variant<T, E> m_value;
};

template <typename E> class [[nodiscard]] Result<void, E> {
  public:
    Result() = default;
    Result(E error) : m_error(std::move(error)), m_failed(true) {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const E& error() const { return m_error; }

  private:
    E m_error{};
    bool m_failed = false;
};

} // namespace orvane::common

// Hands a failure on to the caller: `ORVANE_TRY(name, expression);` keeps the expression's
// Result in `name` and returns its error from the enclosing function when it failed, so the
// lines after it use `*name` as a value. A macro because only a macro can return from the
// function it is written in; it serves this one purpose.
#define ORVANE_TRY(name, ...)                                                                      \
    auto name = (__VA_ARGS__);                                                                     \
    if (!name)                                                                                     \
    return name.error()
