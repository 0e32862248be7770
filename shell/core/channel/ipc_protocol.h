#pragma once

#include "core/channel/scheme_response.h"
#include "platform/result.h"

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace orvane {

// The command channel between the pages and the shell.
//
// Page to shell: the injected page script (bridge_script.h) sends every call as
//   POST ipc://localhost/<name>
// where <name> is one of the eleven commands ("set_unread") or a built-in operation
// ("shell.open_url", see builtin_operations.h). Request headers:
//   x-orvane-key   the channel key; only the script injected into the top frame knows it
//   content-type   application/json: the body is the arguments object (empty body = {})
//                  application/octet-stream: the body is raw bytes (save_download), and
//                  the other request headers (x-file-name) travel with it
// The pages' CSP admits the channel with connect-src ipc://localhost. The platform layer
// registers "ipc" as a CORS-enabled scheme: a request from app://localhost is cross-origin.
//
// Shell to page: the reply is
//   200, application/json, the result as JSON (null for commands that only act), or
//   400, text/plain, the failure text; the page's call rejects with exactly that text.
// An OPTIONS preflight is answered 204. Every reply carries the CORS headers for the page
// origin. Events travel the other way through one function body (event_delivery_body in
// bridge_script.h).
//
// The calls in k_message_calls skip the scheme's request and response: a notification is on
// the path from a live event to the desktop, and a script message reaches the shell in one
// hand-off where a request takes several. The bridge posts them to the script message
// handler k_message_handler as the JSON text
//   {"key": <channel key>, "command": <name>, "args": {...}}
// and the promise resolves with the result as JSON text or rejects with the failure text.
inline constexpr std::string_view k_ipc_scheme = "ipc";
inline constexpr std::string_view k_ipc_origin = "ipc://localhost";
inline constexpr std::string_view k_channel_key_header = "x-orvane-key";
inline constexpr std::string_view k_json_content_type = "application/json";
inline constexpr std::string_view k_raw_content_type = "application/octet-stream";
inline constexpr std::string_view k_message_handler = "orvane";
inline constexpr std::array<std::string_view, 1> k_message_calls{"shell.notify"};

bool travels_as_message(std::string_view name);

// A request on the ipc scheme as the platform layer receives it.
struct IpcRequest {
    std::string method;
    std::string uri;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // The value of a header, matched without regard to case.
    std::optional<std::string_view> header(std::string_view name) const;
};

// One decoded call: the name and either JSON arguments or a raw body with its headers.
struct CommandCall {
    std::string name;
    nlohmann::json args = nlohmann::json::object();
    std::optional<std::string> raw_body;
    // Request headers with lower-case names; set for raw calls.
    std::map<std::string, std::string> headers;
};

// Reads the call from a POST request. Fails with a text for a URI outside the channel, a
// missing or malformed name, or a JSON body that is not an object.
Result<CommandCall> parse_command_call(const IpcRequest& request);

// A call posted as a script message, with the key its sender gave.
struct MessageCall {
    std::optional<std::string> key;
    CommandCall call;
};

// Reads a script message's JSON text. Fails with a text for anything but an object with a
// well-formed command name and, when present, an object of arguments.
Result<MessageCall> parse_message_call(std::string_view message);

// Every reply of the channel is built here, each with the CORS headers for `page_origin`: a
// reply without them reaches the page as a network error instead of its text.
SchemeResponse ipc_success_reply(const nlohmann::ordered_json& value, std::string_view page_origin);
SchemeResponse ipc_failure_reply(std::string_view message, std::string_view page_origin);
SchemeResponse ipc_preflight_reply(std::string_view page_origin);

} // namespace orvane
