#include "core/dispatch/builtin_operations.h"

#include "core/dispatch/command_arguments.h"
#include "core/dispatch/notification_request.h"
#include "core/dispatch/page_permissions.h"
#include "core/windows/window_catalogue.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace orvane {

namespace {

using Json = nlohmann::ordered_json;

struct BuiltinOperation {
    std::string_view name;
    PageScope scope;
    // Reads the arguments and runs the operation for the calling window ...
    Result<Json> (*run)(Platform& platform, std::string_view window_label,
                        const CommandArguments& args);
    // ... or, for one that answers later, replies when it is done.
    void (*run_then_reply)(Platform& platform, const CommandArguments& args,
                           const BuiltinReply& reply) = nullptr;
};

Result<Json> done(const Result<void>& outcome) {
    if (!outcome) {
        return outcome.error();
    }
    return Json(nullptr);
}

// Events are kept per window by the page script; the shell only checks the call.
Result<Json> check_event(Platform&, std::string_view, const CommandArguments& args) {
    auto event = args.text("event");
    if (!event) {
        return event.error();
    }
    return Json(nullptr);
}

// The page's Notification names the permission as the web does.
Json permission_text(NotificationPermission permission) {
    switch (permission) {
    case NotificationPermission::granted:
        return "granted";
    case NotificationPermission::denied:
        return "denied";
    case NotificationPermission::undecided:
        break;
    }
    return "default";
}

// The desktop has no consent of its own to ask for: asking reads the same answer.
Result<Json> notification_permission_state(Platform& platform, std::string_view,
                                           const CommandArguments&) {
    return permission_text(platform.notification_permission());
}

// The page hears whether it was shown once the desktop answers; nothing waits for that.
void show_notification(Platform& platform, const CommandArguments& args,
                       const BuiltinReply& reply) {
    auto content = notification_request(args);
    if (!content) {
        return reply(content.error());
    }
    platform.show_notification(*content, [reply](Result<std::uint32_t> id) {
        if (!id) {
            return reply(id.error());
        }
        reply(Json(*id));
    });
}

// The built-in operations.
constexpr std::array k_builtin_operations{
    // A page starts following an event, {event}.
    BuiltinOperation{"shell.listen", PageScope::app_pages, check_event},
    // ... and stops, {event}.
    BuiltinOperation{"shell.unlisten", PageScope::app_pages, check_event},
    // OS drag of the calling page's own window, {}.
    BuiltinOperation{"shell.start_dragging", PageScope::app_pages,
                     [](Platform& platform, std::string_view window_label,
                        const CommandArguments&) -> Result<Json> {
                         Window* window = platform.window(window_label);
                         if (!window) {
                             return fail(window_not_found(window_label));
                         }
                         return done(window->start_dragging());
                     }},
    // Opens the URL in the user's browser, {url}; http and https only.
    BuiltinOperation{
        "shell.open_url", PageScope::app_pages_http_url,
        [](Platform& platform, std::string_view, const CommandArguments& args) -> Result<Json> {
            auto url = args.text("url");
            if (!url) {
                return url.error();
            }
            return done(platform.open_url(*url));
        }},
    // The page's Notification interface: the permission, {} ...
    BuiltinOperation{"shell.notification_permission_state", PageScope::app_pages,
                     notification_permission_state},
    // ... asking for it, {} ...
    BuiltinOperation{"shell.request_notification_permission", PageScope::app_pages,
                     notification_permission_state},
    // ... whether it is granted, {} ...
    BuiltinOperation{
        "shell.notification_permission_granted", PageScope::app_pages,
        [](Platform& platform, std::string_view, const CommandArguments&) -> Result<Json> {
            return Json(platform.notification_permission() == NotificationPermission::granted);
        }},
    // ... showing one, {title, body}, giving its id ...
    BuiltinOperation{"shell.notify", PageScope::app_pages, nullptr, show_notification},
    // ... and closing it, {id}.
    BuiltinOperation{
        "shell.close_notification", PageScope::app_pages,
        [](Platform& platform, std::string_view, const CommandArguments& args) -> Result<Json> {
            auto id = args.u32("id");
            if (!id) {
                return id.error();
            }
            platform.close_notification(*id);
            return Json(nullptr);
        }},
    // Shows the items in the file manager, {paths}.
    BuiltinOperation{
        "shell.reveal", PageScope::app_pages,
        [](Platform& platform, std::string_view, const CommandArguments& args) -> Result<Json> {
            auto paths = args.texts("paths");
            if (!paths) {
                return paths.error();
            }
            return done(platform.reveal_in_folder(
                std::vector<std::filesystem::path>(paths->begin(), paths->end())));
        }},
};

} // namespace

bool is_builtin_operation(std::string_view name) {
    return name.starts_with(k_builtin_prefix);
}

void run_builtin_operation(Platform& platform, std::string_view window_label, std::string_view name,
                           const nlohmann::json& args, const BuiltinReply& reply) {
    const auto operation = std::ranges::find(k_builtin_operations, name, &BuiltinOperation::name);
    if (operation == k_builtin_operations.end()) {
        return reply(call_not_allowed(name));
    }
    if (auto allowed = check_page_permission(operation->scope, name, window_label, args);
        !allowed) {
        return reply(allowed.error());
    }
    const CommandArguments arguments(name, args);
    if (operation->run_then_reply) {
        return operation->run_then_reply(platform, arguments, reply);
    }
    reply(operation->run(platform, window_label, arguments));
}

} // namespace orvane
