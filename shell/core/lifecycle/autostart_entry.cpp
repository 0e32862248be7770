/*
 * Builds the text of a login autostart entry, chooses the program path to put in it, and reads
 * such a path back from an Exec value. Escaping is done in two layers, and exec_argument_program
 * undoes them in the opposite order, so a change to either function needs its counterpart in the
 * other.
 */
#include "core/lifecycle/autostart_entry.h"

#include "core/lifecycle/app_config.h"

namespace orvane {

// Example: /opt/a$b is first quoted as "/opt/a\$b", and the second pass doubles the backslash to
// give "/opt/a\\$b".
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

std::optional<std::string> exec_argument_program(std::string_view exec) {
    // The string value's escapes first, then the field codes, then the quoting.
    std::string quoted;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        const char c = exec[i];
        // Each of these must be followed by a partner: "%%", "\\" or "\n". A lone "%" or a field
        // code such as "%u" is refused.
        if (c == '\\' || c == '%') {
            if (i + 1 == exec.size())
                return std::nullopt;
            const char next = exec[++i];
            if (c == '%' ? next != '%' : next != '\\' && next != 'n')
                return std::nullopt;
            quoted += next == 'n' ? '\n' : next;
            continue;
        }
        quoted += c;
    }
    if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"')
        return std::nullopt;
    std::string program;
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        char c = quoted[i];
        if (c == '"')
            return std::nullopt;
        if (c == '\\') {
            c = quoted[++i];
            // The index has moved to the escaped character. If that is the last one, the backslash
            // has consumed the closing quote, as in "abc\", and the value is refused.
            if (i + 1 == quoted.size() ||
                std::string_view("\"`$\\").find(c) == std::string_view::npos)
                return std::nullopt;
        }
        program += c;
    }
    return program;
}

std::optional<std::filesystem::path>
program_to_register(const std::filesystem::path& started_as, std::string_view running_file,
                    const std::function<bool(const std::filesystem::path&)>& exists) {
    // A relative path is passed over, since its meaning depends on the working directory.
    if (started_as.is_absolute() && exists(started_as))
        return started_as;
    constexpr std::string_view k_replaced = " (deleted)";
    if (running_file.ends_with(k_replaced))
        running_file.remove_suffix(k_replaced.size());
    const std::filesystem::path running(running_file);
    if (running.is_absolute() && exists(running))
        return running;
    return std::nullopt;
}

std::string autostart_entry(std::string_view program) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=" +
           std::string(k_product_name) +
           "\n"
           "Comment=" +
           std::string(k_description) +
           "\n"
           "Exec=" +
           desktop_exec_argument(program) +
           "\n"
           "Icon=" +
           std::string(k_identifier) +
           "\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

} // namespace orvane
