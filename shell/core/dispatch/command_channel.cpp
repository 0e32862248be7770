#include "core/dispatch/command_channel.h"

#include "core/channel/channel_check.h"
#include "core/dispatch/builtin_operations.h"
#include "core/dispatch/page_permissions.h"

#include <utility>

namespace orvane {

CommandChannel::CommandChannel(Platform& platform, CommandHandlers& handlers,
                               std::string page_origin, std::string channel_key)
    : m_platform(platform), m_dispatcher(handlers), m_page_origin(std::move(page_origin)),
      m_channel_key(std::move(channel_key)) {}

void CommandChannel::handle(const ChannelSender& sender, const Result<IpcRequest>& read,
                            const SchemeResponder& respond) {
    if (!sender.window_label) {
        return respond(ipc_failure_reply("unknown caller", m_page_origin));
    }
    if (!read) {
        return respond(ipc_failure_reply(read.error().message, m_page_origin));
    }
    const IpcRequest& request = *read;
    const std::string_view window_label = *sender.window_label;
    if (request.method == "OPTIONS") {
        return respond(ipc_preflight_reply(m_page_origin));
    }
    const ChannelCaller caller{sender.page_uri, request.header("origin"),
                               request.header(k_channel_key_header), request.uri};
    if (auto accepted = check_channel_caller(caller, m_page_origin, m_channel_key); !accepted) {
        return respond(ipc_failure_reply(accepted.error().message, m_page_origin));
    }
    if (request.method != "POST") {
        return respond(ipc_failure_reply("the command channel takes POST requests", m_page_origin));
    }
    auto call = parse_command_call(request);
    if (!call) {
        return respond(ipc_failure_reply(call.error().message, m_page_origin));
    }

    const auto reply = [respond, origin = m_page_origin](Result<nlohmann::ordered_json> outcome) {
        respond(outcome ? ipc_success_reply(*outcome, origin)
                        : ipc_failure_reply(outcome.error().message, origin));
    };
    if (is_builtin_operation(call->name)) {
        return run_builtin_operation(m_platform, window_label, call->name, call->args, reply);
    }
    if (m_dispatcher.dispatch(*call, window_label, reply) == DispatchOutcome::Declined) {
        reply(command_not_found(call->name));
    }
}

void CommandChannel::handle_message(const ChannelSender& sender, std::string_view message,
                                    const MessageResponder& respond) {
    if (!sender.window_label) {
        return respond(fail("unknown caller"));
    }
    auto read = parse_message_call(message);
    if (!read) {
        return respond(read.error());
    }
    const MessageCaller caller{sender.page_uri, read->key};
    if (auto accepted = check_message_caller(caller, m_page_origin, m_channel_key); !accepted) {
        return respond(accepted.error());
    }
    const CommandCall& call = read->call;
    if (!travels_as_message(call.name)) {
        return respond(call_not_allowed(call.name));
    }
    run_builtin_operation(m_platform, *sender.window_label, call.name, call.args, respond);
}

} // namespace orvane
