#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// The program path as one argument of a desktop entry's Exec key: quoted, with the
// characters the Exec syntax reserves escaped, then escaped again as a desktop-entry string.
std::string desktop_exec_argument(std::string_view program);

// The program path back from an Exec value desktop_exec_argument wrote; nothing for a value
// it cannot have written.
std::optional<std::string> exec_argument_program(std::string_view exec);

// The path an autostart entry should start: the path the program was started as when that
// file is there (an installed program runs through its installed path), else the running
// file, without the " (deleted)" the kernel reports once that file was replaced by an
// upgrade. Nothing when neither is there.
std::optional<std::filesystem::path>
program_to_register(const std::filesystem::path& started_as, std::string_view running_file,
                    const std::function<bool(const std::filesystem::path&)>& exists);

// The XDG autostart entry that starts the program at login with no arguments.
std::string autostart_entry(std::string_view program);

} // namespace orvane
