#pragma once

#include "platform/result.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace orvane {

// Typed reads of one command's JSON arguments; failures name the argument and the command.
class CommandArguments {
  public:
    CommandArguments(std::string_view command, const nlohmann::json& args);

    Result<bool> boolean(std::string_view name) const;
    Result<double> number(std::string_view name) const;
    Result<std::uint32_t> u32(std::string_view name) const;
    Result<std::string> text(std::string_view name) const;
    Result<std::vector<std::string>> texts(std::string_view name) const;
    // Each object of a list, read the same way; they live as long as these arguments.
    Result<std::vector<CommandArguments>> objects(std::string_view name) const;
    // For the arguments a command may go without.
    bool has(std::string_view name) const;

  private:
    Result<const nlohmann::json*> find(std::string_view name) const;
    Error mistyped(std::string_view name, std::string_view expected) const;

    // The argument as T when the JSON kind test `is` holds.
    template <typename T>
    Result<T> read(std::string_view name, bool (nlohmann::json::*is)() const noexcept,
                   std::string_view expected) const {
        auto value = find(name);
        if (!value) {
            return value.error();
        }
        if (!((**value).*is)()) {
            return mistyped(name, expected);
        }
        return (*value)->template get<T>();
    }

    std::string_view m_command;
    const nlohmann::json& m_args;
};

} // namespace orvane
