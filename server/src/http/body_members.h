#pragma once

#include "core/outcome.h"

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::server {

// A member of a change request: absent (leave as it is), null (clear it) or a new value.
template <typename T> using Change = std::optional<std::optional<T>>;

enum class Nullable { No, Yes };

// How a text member is read: trimmed, never blank, at most `max_length` characters as a
// browser counts them. `label` starts each refusal ("The task name can't be blank.").
struct TextRule {
    std::string_view label;
    std::size_t max_length;
    Nullable nullable = Nullable::No;
};

// A text member; with Nullable::Yes, null and blank both clear it.
Outcome<Change<std::string>> text_change(const nlohmann::json& body, std::string_view key,
                                         const TextRule& rule);

// One of `codes`, or null when nullable.
Outcome<Change<std::string>> code_change(const nlohmann::json& body, std::string_view key,
                                         std::span<const std::string_view> codes,
                                         std::string_view label, Nullable nullable);

// A calendar date (2026-03-01, or a date-time whose first ten characters are one) or null,
// given back as the date at midnight UTC: 2026-03-01T00:00:00.000Z.
Outcome<Change<std::string>> date_change(const nlohmann::json& body, std::string_view key,
                                         std::string_view label);

// A whole number from `low` to `high`, or null.
Outcome<Change<std::int64_t>> whole_number_change(const nlohmann::json& body, std::string_view key,
                                                  std::int64_t low, std::int64_t high,
                                                  std::string_view label);

// A finite number.
Outcome<std::optional<double>> number_member(const nlohmann::json& body, std::string_view key,
                                             std::string_view label);

// A non-empty id, or null when nullable.
Outcome<Change<std::string>> id_change(const nlohmann::json& body, std::string_view key,
                                       std::string_view label, Nullable nullable);

// A text member, trimmed; none when absent or null. Other types are refused with 400.
Outcome<std::optional<std::string>> trimmed_string(const nlohmann::json& body,
                                                   std::string_view key);

// An array of non-empty strings, duplicates dropped, first occurrence kept.
Outcome<std::vector<std::string>> string_ids(const nlohmann::json& body, std::string_view key);

Outcome<bool> required_bool(const nlohmann::json& body, std::string_view key);

// `text` without the white space JavaScript's trim() drops (the client trims before sending,
// so both sides agree on what is blank).
std::string trimmed(std::string_view text);

} // namespace orvane::server
