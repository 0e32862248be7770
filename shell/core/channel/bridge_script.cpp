/*
 * Fills the build-time script texts with the values of this run and encodes events for the page.
 * The bridge script has four placeholders, replaced one after another: the key, the handler name,
 * the list of calls that travel as messages and the service URL. The bridge comes first in the
 * list of page scripts because the other two use it.
 */
#include "core/channel/bridge_script.h"

#include "core/channel/ipc_protocol.h"

namespace orvane {

// The page scripts as text, generated at build time.
extern const std::string_view k_bridge_script_source;
extern const std::string_view k_link_opener_script_source;
extern const std::string_view k_notification_script_source;

namespace {

constexpr std::string_view k_key_placeholder = "__CHANNEL_KEY__";
// The quotes belong to the placeholder because the JSON string put in its place brings its own;
// leaving them out would nest one literal in another.
constexpr std::string_view k_service_url_placeholder = "'__SERVICE_URL__'";
constexpr std::string_view k_message_handler_placeholder = "__MESSAGE_HANDLER__";
constexpr std::string_view k_message_calls_placeholder = "['__MESSAGE_CALLS__']";

// Replaces the first occurrence only, and leaves the script unchanged when the placeholder is
// absent. The value goes in as it is, so any quoting must be done by the caller.
void replace_once(std::string& script, std::string_view placeholder, std::string_view value) {
    if (const auto at = script.find(placeholder); at != std::string::npos)
        script.replace(at, placeholder.size(), value);
}

} // namespace

std::string bridge_script(std::string_view channel_key, std::string_view service_url) {
    std::string script(k_bridge_script_source);
    replace_once(script, k_key_placeholder, channel_key);
    replace_once(script, k_message_handler_placeholder, k_message_handler);
    replace_once(
        script, k_message_calls_placeholder,
        nlohmann::json(std::vector<std::string>(k_message_calls.begin(), k_message_calls.end()))
            .dump());
    // A JSON string is a script string literal; ASCII only, so no line separator ends it.
    replace_once(script, k_service_url_placeholder,
                 nlohmann::json(std::string(service_url))
                     .dump(-1, ' ', true, nlohmann::json::error_handler_t::replace));
    return script;
}

std::vector<std::string> page_scripts(std::string_view channel_key, std::string_view service_url) {
    return {bridge_script(channel_key, service_url), std::string(k_link_opener_script_source),
            std::string(k_notification_script_source)};
}

std::string event_delivery_message(std::string_view event, const nlohmann::json& payload) {
    const nlohmann::json message{{"event", std::string(event)}, {"payload", payload}};
    // Bytes that are not valid UTF-8 become the replacement character; the default handler would
    // throw instead.
    return message.dump(-1, ' ', true, nlohmann::json::error_handler_t::replace);
}

} // namespace orvane
