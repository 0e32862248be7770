#include "core/bridge_script.h"

namespace orvane {

// The page scripts as text, generated at build time.
extern const std::string_view kBridgeScriptSource;
extern const std::string_view kLinkOpenerScriptSource;
extern const std::string_view kNotificationScriptSource;

namespace {

constexpr std::string_view kKeyPlaceholder = "__CHANNEL_KEY__";

} // namespace

std::string bridge_script(std::string_view channel_key) {
    std::string script(kBridgeScriptSource);
    if (const auto at = script.find(kKeyPlaceholder); at != std::string::npos) {
        script.replace(at, kKeyPlaceholder.size(), channel_key);
    }
    return script;
}

std::vector<std::string> page_scripts(std::string_view channel_key) {
    return {bridge_script(channel_key), std::string(kLinkOpenerScriptSource),
            std::string(kNotificationScriptSource)};
}

std::string event_delivery_message(std::string_view event, const nlohmann::json& payload) {
    const nlohmann::json message{{"event", std::string(event)}, {"payload", payload}};
    return message.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

} // namespace orvane
