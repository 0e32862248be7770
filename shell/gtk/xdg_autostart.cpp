#include "gtk/xdg_autostart.h"

#include "core/lifecycle/app_config.h"
#include "core/lifecycle/autostart_entry.h"

#include <glib.h>

#include <memory>
#include <string>

namespace orvane::gtk {

namespace {

using KeyFilePtr = std::unique_ptr<GKeyFile, decltype(&g_key_file_unref)>;

bool is_program(const std::filesystem::path& path) {
    return g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR) &&
           g_file_test(path.c_str(), G_FILE_TEST_IS_EXECUTABLE);
}

// The first word of this process's command line as a full path; empty when it names no
// program that can be found.
std::filesystem::path started_as() {
    g_autofree gchar* command_line = nullptr;
    if (!g_file_get_contents("/proc/self/cmdline", &command_line, nullptr, nullptr))
        return {};
    g_autofree gchar* found = g_find_program_in_path(command_line);
    if (found == nullptr)
        return {};
    std::error_code error;
    auto absolute = std::filesystem::absolute(found, error);
    return error ? std::filesystem::path() : absolute;
}

Result<std::filesystem::path> own_program_path() {
    std::error_code error;
    const auto running = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return fail("cannot find the program's own path: " + error.message());
    auto program = program_to_register(started_as(), running.string(), is_program);
    if (!program)
        return fail("cannot find the program's own file: " + running.string());
    return *program;
}

Result<void> write_entry(const std::filesystem::path& path) {
    auto program = own_program_path();
    if (!program)
        return program.error();
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error)
        return fail("cannot create " + path.parent_path().string() + ": " + error.message());
    const std::string entry = autostart_entry(program->string());
    g_autoptr(GError) write_error = nullptr;
    // Written to a temporary file and renamed over, so a session never reads half an entry.
    if (!g_file_set_contents(path.c_str(), entry.c_str(), static_cast<gssize>(entry.size()),
                             &write_error))
        return fail("cannot write " + path.string() + ": " + write_error->message);
    return {};
}

} // namespace

std::filesystem::path autostart_entry_path() {
    return std::filesystem::path(g_get_user_config_dir()) / "autostart" /
           (std::string(k_identifier) + ".desktop");
}

Result<bool> autostart_registered() {
    const std::string path = autostart_entry_path().string();
    KeyFilePtr file(g_key_file_new(), &g_key_file_unref);
    g_autoptr(GError) error = nullptr;
    if (!g_key_file_load_from_file(file.get(), path.c_str(), G_KEY_FILE_NONE, &error)) {
        if (g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT))
            return false;
        return fail("cannot read " + path + ": " + error->message);
    }
    // A user may have switched the entry off in the session settings instead of removing it.
    const char* group = G_KEY_FILE_DESKTOP_GROUP;
    const bool hidden = g_key_file_get_boolean(file.get(), group, "Hidden", nullptr);
    const bool disabled =
        g_key_file_has_key(file.get(), group, "X-GNOME-Autostart-enabled", nullptr) &&
        !g_key_file_get_boolean(file.get(), group, "X-GNOME-Autostart-enabled", nullptr);
    return !hidden && !disabled;
}

Result<void> set_autostart_registered(bool registered) {
    const std::filesystem::path path = autostart_entry_path();
    if (registered)
        return write_entry(path);
    std::error_code error;
    std::filesystem::remove(path, error);
    if (error)
        return fail("cannot remove " + path.string() + ": " + error.message());
    return {};
}

Result<void> repair_autostart_entry() {
    // An entry switched off in the session settings stays off.
    if (auto registered = autostart_registered(); !registered || !*registered)
        return {};
    const std::string path = autostart_entry_path().string();
    KeyFilePtr file(g_key_file_new(), &g_key_file_unref);
    if (!g_key_file_load_from_file(file.get(), path.c_str(), G_KEY_FILE_NONE, nullptr))
        return {};
    g_autofree gchar* exec =
        g_key_file_get_value(file.get(), G_KEY_FILE_DESKTOP_GROUP, "Exec", nullptr);
    const auto program = exec ? exec_argument_program(exec) : std::nullopt;
    // Only an entry this program wrote is rewritten; the user's own stays as it is.
    if (!program || is_program(*program))
        return {};
    return write_entry(path);
}

} // namespace orvane::gtk
