#pragma once

#include "platform/platform.h"
#include "platform/result.h"

#include <functional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace orvane {

// The shell's built-in operations share the channel with the commands under names that
// can never be a command's: the prefix "shell.". Their table is in builtin_operations.cpp.
inline constexpr std::string_view k_builtin_prefix = "shell.";

bool is_builtin_operation(std::string_view name);

// Receives an operation's result or failure, at once or, for a notification, when the
// desktop answers.
using BuiltinReply = std::function<void(Result<nlohmann::ordered_json>)>;

// Looks the operation up, checks the page permissions for the window labelled
// `window_label`, then runs it. Refusals name the operation ("Not allowed to call {name}" for
// one outside the table, "Not allowed to open url {url}" for a URL outside http and https).
void run_builtin_operation(Platform& platform, std::string_view window_label, std::string_view name,
                           const nlohmann::json& args, const BuiltinReply& reply);

} // namespace orvane
