#include "core/command_dispatcher.h"

#include "core/command_arguments.h"

#include <utility>

namespace orvane {

namespace {

using Json = nlohmann::ordered_json;

// Runs `act` when the arguments it needs were decoded, and replies with null or the failure.
template <typename Act> void reply_to(const CommandReply& reply, Act&& act) {
    Result<void> outcome = std::forward<Act>(act)();
    if (outcome) {
        reply(Json(nullptr));
    } else {
        reply(outcome.error());
    }
}

void dispatch_resize_panel(CommandHandlers& handlers, const CommandArguments& args,
                           const CommandReply& reply) {
    ResizePanelArgs decoded;
    for (auto [name, target] :
         {std::pair{"width", &decoded.width}, std::pair{"height", &decoded.height}}) {
        auto value = args.number(name);
        if (!value) {
            return reply(value.error());
        }
        *target = *value;
    }
    for (auto [name, target] :
         {std::pair{"fromLeft", &decoded.from_left}, std::pair{"fromTop", &decoded.from_top},
          std::pair{"done", &decoded.done}}) {
        auto value = args.boolean(name);
        if (!value) {
            return reply(value.error());
        }
        *target = *value;
    }
    reply_to(reply, [&] { return handlers.resize_panel(decoded); });
}

void dispatch_save_download(CommandHandlers& handlers, const CommandCall& call,
                            const CommandReply& reply) {
    if (!call.raw_body) {
        return reply(fail("Expected the file's bytes."));
    }
    const auto name = call.headers.find("x-file-name");
    if (name == call.headers.end()) {
        return reply(fail("Missing file name."));
    }
    handlers.save_download(*call.raw_body, name->second, [reply](Result<std::string> saved) {
        if (saved) {
            reply(Json(std::move(*saved)));
        } else {
            reply(saved.error());
        }
    });
}

} // namespace

CommandDispatcher::CommandDispatcher(CommandHandlers& handlers) : m_handlers(handlers) {}

DispatchOutcome CommandDispatcher::dispatch(const CommandCall& call, const CommandReply& reply) {
    const std::string& name = call.name;
    const CommandArguments args(name, call.args);
    CommandHandlers& handlers = m_handlers;

    if (name == "toggle_panel") {
        reply_to(reply, [&] { return handlers.toggle_panel(); });
    } else if (name == "hide_panel") {
        reply_to(reply, [&] { return handlers.hide_panel(); });
    } else if (name == "dock_bubble") {
        reply_to(reply, [&] { return handlers.dock_bubble(); });
    } else if (name == "set_panel_expanded") {
        auto expanded = args.boolean("expanded");
        reply_to(reply, [&] {
            return expanded ? handlers.set_panel_expanded(*expanded) : expanded.error();
        });
    } else if (name == "resize_panel") {
        dispatch_resize_panel(handlers, args, reply);
    } else if (name == "set_unread") {
        auto count = args.u32("count");
        reply_to(reply, [&] { return count ? handlers.set_unread(*count) : count.error(); });
    } else if (name == "save_download") {
        dispatch_save_download(handlers, call, reply);
    } else if (name == "device_label") {
        reply(Json(handlers.device_label()));
    } else if (name == "collect_activity") {
        auto record = handlers.collect_activity();
        reply(record ? Result<Json>(to_json(*record)) : Result<Json>(record.error()));
    } else if (name == "set_monitoring") {
        auto active = args.boolean("active");
        reply_to(reply, [&] { return active ? handlers.set_monitoring(*active) : active.error(); });
    } else if (name == "flash_indicator") {
        reply_to(reply, [&] { return handlers.flash_indicator(); });
    } else {
        return DispatchOutcome::Declined;
    }
    return DispatchOutcome::Handled;
}

} // namespace orvane
