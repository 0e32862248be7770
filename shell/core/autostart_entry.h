#pragma once

#include <string>
#include <string_view>

namespace orvane {

// The program path as one argument of a desktop entry's Exec key: quoted, with the
// characters the Exec syntax reserves escaped, then escaped again as a desktop-entry string.
std::string desktop_exec_argument(std::string_view program);

// The XDG autostart entry that starts the program at login with no arguments.
std::string autostart_entry(std::string_view program);

} // namespace orvane
