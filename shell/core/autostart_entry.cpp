#include "core/autostart_entry.h"

#include "core/app_config.h"

namespace orvane {

std::string desktop_exec_argument(std::string_view program) {
    std::string quoted = "\"";
    for (const char c : program) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    // The Exec value is itself a string value, whose own escapes come first when read.
    std::string escaped;
    for (const char c : quoted) {
        if (c == '\\')
            escaped += "\\\\";
        else if (c == '\n')
            escaped += "\\n";
        else if (c == '%')
            escaped += "%%";
        else
            escaped += c;
    }
    return escaped;
}

std::string autostart_entry(std::string_view program) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" +
           std::string(kProductName) +
           "\n"
           "Comment=" +
           std::string(kDescription) +
           "\n"
           "Exec=" +
           desktop_exec_argument(program) +
           "\n"
           "Icon=" +
           std::string(kIdentifier) +
           "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

} // namespace orvane
