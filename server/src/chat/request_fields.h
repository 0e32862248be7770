#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/outcome.h"

namespace orvane::server::chat {

// Members of a JSON request body, refused with 400 when present with the wrong type.

// A string member, trimmed; none when absent or null.
Outcome<std::optional<std::string>> trimmed_string(const nlohmann::json& body,
                                                   std::string_view key);

// An array of non-empty strings, duplicates dropped, first occurrence kept.
Outcome<std::vector<std::string>> string_ids(const nlohmann::json& body, std::string_view key);

Outcome<bool> required_bool(const nlohmann::json& body, std::string_view key);

std::string trim(std::string_view text);

} // namespace orvane::server::chat
