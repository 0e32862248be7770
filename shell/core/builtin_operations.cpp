#include "core/builtin_operations.h"

#include "core/command_arguments.h"
#include "core/page_permissions.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orvane {

namespace {

using Json = nlohmann::ordered_json;

Result<Json> done(Result<void> outcome) {
    if (!outcome) {
        return outcome.error();
    }
    return Json(nullptr);
}

} // namespace

bool is_builtin_operation(std::string_view name) {
    return name.starts_with(kBuiltinPrefix);
}

Result<Json> run_builtin_operation(Platform& platform, std::string_view window_label,
                                   std::string_view name, const nlohmann::json& args) {
    if (auto allowed = check_page_permission(name, window_label, args); !allowed) {
        return allowed.error();
    }
    const CommandArguments arguments(name, args);

    if (name == "shell.listen" || name == "shell.unlisten") {
        // Events are kept per window by the page script; the shell only checks the call.
        auto event = arguments.text("event");
        if (!event) {
            return event.error();
        }
        return Json(nullptr);
    }
    if (name == "shell.start_dragging") {
        Window* window = platform.window(window_label);
        if (!window) {
            return fail("window '" + std::string(window_label) + "' not found");
        }
        return done(window->start_dragging());
    }
    if (name == "shell.open_url") {
        auto url = arguments.text("url");
        if (!url) {
            return url.error();
        }
        return done(platform.open_url(*url));
    }
    if (name == "shell.reveal") {
        auto paths = arguments.texts("paths");
        if (!paths) {
            return paths.error();
        }
        return done(platform.reveal_in_folder(
            std::vector<std::filesystem::path>(paths->begin(), paths->end())));
    }
    return fail("Not allowed to call " + std::string(name));
}

} // namespace orvane
