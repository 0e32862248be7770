#pragma once

#include <string>
#include <utility>
#include <variant>

namespace orvane::server {

// A refused operation: the HTTP status to answer with and the text a user reads.
struct Refusal {
    int status = 500;
    std::string error;
};

inline Refusal refuse(int status, std::string error) {
    return Refusal{status, std::move(error)};
}

// The text shown when something failed on our side; the cause goes to the log only.
inline constexpr const char* k_internal_error = "Something went wrong. Please try again.";

inline Refusal internal_failure() {
    return Refusal{500, k_internal_error};
}

// The outcome of an operation at a module edge: a value or a Refusal.
template <typename T> class [[nodiscard]] Outcome {
  public:
    Outcome(T value) : m_value(std::in_place_index<0>, std::move(value)) {}
    Outcome(Refusal refusal) : m_value(std::in_place_index<1>, std::move(refusal)) {}

    bool ok() const { return m_value.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(m_value); }
    const T& value() const& { return std::get<0>(m_value); }
    T&& value() && { return std::get<0>(std::move(m_value)); }
    const Refusal& refusal() const { return std::get<1>(m_value); }

    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

  private:
    std::variant<T, Refusal> m_value;
};

template <> class [[nodiscard]] Outcome<void> {
  public:
    Outcome() = default;
    Outcome(Refusal refusal) : m_refusal(std::move(refusal)), m_failed(true) {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const Refusal& refusal() const { return m_refusal; }

  private:
    Refusal m_refusal;
    bool m_failed = false;
};

} // namespace orvane::server
