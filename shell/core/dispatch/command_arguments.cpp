#include "core/dispatch/command_arguments.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace orvane {

CommandArguments::CommandArguments(std::string_view command, const nlohmann::json& args)
    : m_command(command), m_args(args) {}

Result<const nlohmann::json*> CommandArguments::find(std::string_view name) const {
    const auto it = m_args.find(name);
    if (it == m_args.end()) {
        return fail("command " + std::string(m_command) + " is missing argument `" +
                    std::string(name) + "`");
    }
    return &*it;
}

Error CommandArguments::mistyped(std::string_view name, std::string_view expected) const {
    return fail("argument `" + std::string(name) + "` of command " + std::string(m_command) +
                " must be " + std::string(expected));
}

Result<bool> CommandArguments::boolean(std::string_view name) const {
    return read<bool>(name, &nlohmann::json::is_boolean, "a boolean");
}

Result<double> CommandArguments::number(std::string_view name) const {
    return read<double>(name, &nlohmann::json::is_number, "a number");
}

Result<std::uint32_t> CommandArguments::u32(std::string_view name) const {
    auto value = find(name);
    if (!value) {
        return value.error();
    }
    // Integers arrive signed or unsigned depending on how the JSON was produced.
    const nlohmann::json& json = **value;
    const bool fits =
        json.is_number_unsigned()
            ? json.get<std::uint64_t>() <= std::numeric_limits<std::uint32_t>::max()
            : json.is_number_integer() && json.get<std::int64_t>() >= 0 &&
                  json.get<std::int64_t>() <= std::numeric_limits<std::uint32_t>::max();
    if (!fits) {
        return mistyped(name, "an unsigned 32-bit integer");
    }
    return static_cast<std::uint32_t>(json.get<std::uint64_t>());
}

Result<std::string> CommandArguments::text(std::string_view name) const {
    return read<std::string>(name, &nlohmann::json::is_string, "a text");
}

Result<std::vector<std::string>> CommandArguments::texts(std::string_view name) const {
    auto value = find(name);
    if (!value) {
        return value.error();
    }
    const nlohmann::json& json = **value;
    if (!json.is_array() ||
        !std::ranges::all_of(json, [](const nlohmann::json& item) { return item.is_string(); })) {
        return mistyped(name, "a list of texts");
    }
    return json.get<std::vector<std::string>>();
}

Result<std::vector<CommandArguments>> CommandArguments::objects(std::string_view name) const {
    auto value = find(name);
    if (!value) {
        return value.error();
    }
    const nlohmann::json& json = **value;
    if (!json.is_array() ||
        !std::ranges::all_of(json, [](const nlohmann::json& item) { return item.is_object(); })) {
        return mistyped(name, "a list of objects");
    }
    std::vector<CommandArguments> objects;
    objects.reserve(json.size());
    for (const nlohmann::json& item : json) {
        objects.emplace_back(m_command, item);
    }
    return objects;
}

bool CommandArguments::has(std::string_view name) const {
    return m_args.contains(name);
}

} // namespace orvane
