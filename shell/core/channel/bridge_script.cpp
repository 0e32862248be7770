#include "core/channel/bridge_script.h"

#include "core/channel/ipc_protocol.h"

namespace orvane {

// The page scripts as text, generated at build time.
extern const std::string_view kBridgeScriptSource;
extern const std::string_view kLinkOpenerScriptSource;
extern const std::string_view kNotificationScriptSource;

namespace {

constexpr std::string_view kKeyPlaceholder = "__CHANNEL_KEY__";
constexpr std::string_view kServiceUrlPlaceholder = "'__SERVICE_URL__'";
constexpr std::string_view kMessageHandlerPlaceholder = "__MESSAGE_HANDLER__";
constexpr std::string_view kMessageCallsPlaceholder = "['__MESSAGE_CALLS__']";

void replace_once(std::string& script, std::string_view placeholder, std::string_view value) {
    if (const auto at = script.find(placeholder); at != std::string::npos)
        script.replace(at, placeholder.size(), value);
}

} // namespace

std::string bridge_script(std::string_view channel_key, std::string_view service_url) {
    std::string script(kBridgeScriptSource);
    replace_once(script, kKeyPlaceholder, channel_key);
    replace_once(script, kMessageHandlerPlaceholder, kMessageHandler);
    replace_once(
        script, kMessageCallsPlaceholder,
        nlohmann::json(std::vector<std::string>(kMessageCalls.begin(), kMessageCalls.end()))
            .dump());
    // A JSON string is a script string literal; ASCII only, so no line separator ends it.
    replace_once(script, kServiceUrlPlaceholder,
                 nlohmann::json(std::string(service_url))
                     .dump(-1, ' ', true, nlohmann::json::error_handler_t::replace));
    return script;
}

std::vector<std::string> page_scripts(std::string_view channel_key, std::string_view service_url) {
    return {bridge_script(channel_key, service_url), std::string(kLinkOpenerScriptSource),
            std::string(kNotificationScriptSource)};
}

std::string event_delivery_message(std::string_view event, const nlohmann::json& payload) {
    const nlohmann::json message{{"event", std::string(event)}, {"payload", payload}};
    return message.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

} // namespace orvane
