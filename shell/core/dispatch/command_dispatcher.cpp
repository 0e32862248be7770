#include "core/dispatch/command_dispatcher.h"

#include "core/dispatch/command_arguments.h"
#include "core/dispatch/page_permissions.h"

#include <algorithm>
#include <array>
#include <utility>

namespace orvane {

namespace {

using Json = nlohmann::ordered_json;

// How a command's arguments travel: a JSON object, or raw bytes with request headers.
enum class CommandBody { json, raw_bytes };

// What a command gets: the call as sent and its JSON arguments ready for typed reads.
struct CommandInput {
    const CommandCall& call;
    const CommandArguments& args;
};

struct Command {
    std::string_view name;
    PageScope scope;
    CommandBody body;
    // Reads the arguments, runs the command and replies.
    void (*run)(CommandHandlers& handlers, const CommandInput& input, const CommandReply& reply);
};

// Replies null when the command acted, or its failure.
void acted(const CommandReply& reply, const Result<void>& outcome) {
    if (outcome) {
        reply(Json(nullptr));
    } else {
        reply(outcome.error());
    }
}

// Runs `act` on the decoded argument, or replies the decoding failure without running it.
template <typename T, typename Act>
void with_argument(const CommandReply& reply, const Result<T>& argument, Act&& act) {
    if (!argument) {
        return reply(argument.error());
    }
    acted(reply, std::forward<Act>(act)(*argument));
}

template <typename T> void reply_value(const CommandReply& reply, Result<T> value) {
    if (!value) {
        return reply(value.error());
    }
    reply(Json(std::move(*value)));
}

Result<ResizePanelArgs> read_resize(const CommandArguments& args) {
    ResizePanelArgs decoded;
    for (auto [name, target] :
         {std::pair{"width", &decoded.width}, std::pair{"height", &decoded.height}}) {
        auto value = args.number(name);
        if (!value) {
            return value.error();
        }
        *target = *value;
    }
    for (auto [name, target] :
         {std::pair{"fromLeft", &decoded.from_left}, std::pair{"fromTop", &decoded.from_top},
          std::pair{"done", &decoded.done}}) {
        auto value = args.boolean(name);
        if (!value) {
            return value.error();
        }
        *target = *value;
    }
    return decoded;
}

Result<TrayEntryChoice> read_tray_choice(const CommandArguments& args) {
    auto id = args.text("id");
    if (!id) {
        return id.error();
    }
    auto checked = args.boolean("checked");
    if (!checked) {
        return checked.error();
    }
    return TrayEntryChoice{std::move(*id), *checked};
}

void save_download(CommandHandlers& handlers, const CommandInput& input,
                   const CommandReply& reply) {
    const auto name = input.call.headers.find("x-file-name");
    if (name == input.call.headers.end()) {
        return reply(fail("Missing file name."));
    }
    handlers.save_download(*input.call.raw_body, name->second, [reply](Result<std::string> saved) {
        reply_value(reply, std::move(saved));
    });
}

// The shell's commands.
constexpr std::array k_commands{
    Command{"toggle_panel", PageScope::app_pages, CommandBody::json,
            [](CommandHandlers& handlers, const CommandInput&, const CommandReply& reply) {
                acted(reply, handlers.toggle_panel());
            }},
    Command{"hide_panel", PageScope::app_pages, CommandBody::json,
            [](CommandHandlers& handlers, const CommandInput&, const CommandReply& reply) {
                acted(reply, handlers.hide_panel());
            }},
    Command{"dock_bubble", PageScope::app_pages, CommandBody::json,
            [](CommandHandlers& handlers, const CommandInput&, const CommandReply& reply) {
                acted(reply, handlers.dock_bubble());
            }},
    Command{"set_panel_expanded", PageScope::app_pages, CommandBody::json,
            [](CommandHandlers& handlers, const CommandInput& input, const CommandReply& reply) {
                with_argument(reply, input.args.boolean("expanded"),
                              [&](bool expanded) { return handlers.set_panel_expanded(expanded); });
            }},
    Command{"resize_panel", PageScope::app_pages, CommandBody::json,
            [](CommandHandlers& handlers, const CommandInput& input, const CommandReply& reply) {
                with_argument(reply, read_resize(input.args), [&](const ResizePanelArgs& args) {
                    return handlers.resize_panel(args);
                });
            }},
    Command{"set_unread", PageScope::app_pages, CommandBody::json,
            [](CommandHandlers& handlers, const CommandInput& input, const CommandReply& reply) {
                with_argument(reply, input.args.u32("count"),
                              [&](std::uint32_t count) { return handlers.set_unread(count); });
            }},
    Command{"save_download", PageScope::app_pages, CommandBody::raw_bytes, save_download},
    Command{"device_label", PageScope::app_pages, CommandBody::json,
            [](CommandHandlers& handlers, const CommandInput&, const CommandReply& reply) {
                reply(Json(handlers.device_label()));
            }},
    Command{"collect_activity", PageScope::app_pages, CommandBody::json,
            [](CommandHandlers& handlers, const CommandInput&, const CommandReply& reply) {
                auto record = handlers.collect_activity();
                reply(record ? Result<Json>(to_json(*record)) : Result<Json>(record.error()));
            }},
    Command{"set_monitoring", PageScope::app_pages, CommandBody::json,
            [](CommandHandlers& handlers, const CommandInput& input, const CommandReply& reply) {
                with_argument(reply, input.args.boolean("active"),
                              [&](bool active) { return handlers.set_monitoring(active); });
            }},
    Command{"flash_indicator", PageScope::app_pages, CommandBody::json,
            [](CommandHandlers& handlers, const CommandInput&, const CommandReply& reply) {
                acted(reply, handlers.flash_indicator());
            }},
    Command{"tray_menu", PageScope::app_pages, CommandBody::json,
            [](CommandHandlers& handlers, const CommandInput&, const CommandReply& reply) {
                const TrayMenuView view = handlers.tray_menu();
                reply(Json{{"trayShown", view.tray_shown},
                           {"bubble", view.bubble},
                           {"autostart", view.autostart}});
            }},
    Command{"choose_tray_entry", PageScope::app_pages, CommandBody::json,
            [](CommandHandlers& handlers, const CommandInput& input, const CommandReply& reply) {
                with_argument(reply, read_tray_choice(input.args),
                              [&](const TrayEntryChoice& choice) {
                                  return handlers.choose_tray_entry(choice);
                              });
            }},
};

} // namespace

Error command_not_found(std::string_view name) {
    return fail("command " + std::string(name) + " not found");
}

CommandDispatcher::CommandDispatcher(CommandHandlers& handlers) : m_handlers(handlers) {}

DispatchOutcome CommandDispatcher::dispatch(const CommandCall& call, std::string_view window_label,
                                            const CommandReply& reply) {
    const auto command = std::ranges::find(k_commands, call.name, &Command::name);
    if (command == k_commands.end()) {
        return DispatchOutcome::Declined;
    }
    if (auto allowed = check_page_permission(command->scope, call.name, window_label, call.args);
        !allowed) {
        reply(allowed.error());
        return DispatchOutcome::Handled;
    }
    if (command->body == CommandBody::raw_bytes && !call.raw_body) {
        reply(fail("Expected the file's bytes."));
        return DispatchOutcome::Handled;
    }
    const CommandArguments args(call.name, call.args);
    command->run(m_handlers, CommandInput{call, args}, reply);
    return DispatchOutcome::Handled;
}

} // namespace orvane
