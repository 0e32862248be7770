/*
 * Translates between the channel's wire formats and the shell's call and reply types. A scheme
 * request and a script message both end up as a CommandCall, with the same name rule and the same
 * demand that arguments be a JSON object. Parsing checks only the form: the key of a message is
 * passed along for the caller to compare. Replies go through one builder, so success, failure and
 * preflight answers carry the same CORS headers.
 */
#include "core/channel/ipc_protocol.h"

#include <algorithm>
#include <cctype>

namespace orvane {

namespace {

constexpr std::string_view k_call_prefix = "ipc://localhost/";

std::string lower(std::string_view text) {
    std::string result(text);
    // The character is taken as unsigned because tolower is undefined for negative values other
    // than EOF, which a plain char above 127 can be.
    std::ranges::transform(result, result.begin(), [](unsigned char c) { return std::tolower(c); });
    return result;
}

// Accepts names such as "set_unread" and "shell.open_url"; an empty name, a capital letter, a
// slash or a percent sign makes it fail.
bool valid_name(std::string_view name) {
    return !name.empty() && std::ranges::all_of(name, [](unsigned char c) {
        return std::islower(c) || std::isdigit(c) || c == '_' || c == '.';
    });
}

// The one reply builder of the channel.
SchemeResponse channel_reply(int status, std::string_view content_type, std::string body,
                             std::string_view page_origin) {
    return SchemeResponse{
        status,
        {
            {"Access-Control-Allow-Origin", std::string(page_origin)},
            {"Access-Control-Allow-Methods", "POST"},
            {"Access-Control-Allow-Headers", "content-type, x-orvane-key, x-file-name"},
            {"Content-Type", std::string(content_type)},
        },
        std::move(body)};
}

} // namespace

// The first matching header wins. The view points into this request's own storage, so it must not
// outlive the request or a change to its headers.
std::optional<std::string_view> IpcRequest::header(std::string_view name) const {
    const std::string wanted = lower(name);
    for (const auto& [key, value] : headers) {
        if (lower(key) == wanted) {
            return value;
        }
    }
    return std::nullopt;
}

Result<CommandCall> parse_command_call(const IpcRequest& request) {
    std::string_view uri = request.uri;
    if (!uri.starts_with(k_call_prefix)) {
        return fail("not a command channel address: " + request.uri);
    }
    uri.remove_prefix(k_call_prefix.size());
    // Cuts off a query or fragment: "set_unread?x=1" gives "set_unread". With neither present,
    // find_first_of returns npos and substr keeps the whole rest.
    const std::string_view name = uri.substr(0, uri.find_first_of("?#"));
    if (!valid_name(name)) {
        return fail("malformed command name: " + std::string(name));
    }

    CommandCall call;
    call.name = name;
    // A prefix match, so parameters after the media type are allowed. A missing header counts as
    // empty text and falls through to the JSON path.
    if (request.header("content-type").value_or("").starts_with(k_raw_content_type)) {
        call.raw_body = request.body;
        for (const auto& [key, value] : request.headers) {
            // Names are lowered so that handlers can look them up in one spelling; when a header
            // is repeated, the last value stays.
            call.headers[lower(key)] = value;
        }
        return call;
    }
    // An empty body is not valid JSON, so it must be caught before parsing; args keeps its
    // default, an empty object.
    if (request.body.empty()) {
        return call;
    }
    // With exceptions turned off, malformed text comes back as a discarded value, which the next
    // test turns into a failure.
    auto args = nlohmann::json::parse(request.body, nullptr, false);
    if (args.is_discarded() || !args.is_object()) {
        return fail("the arguments of command " + call.name + " must be a JSON object");
    }
    call.args = std::move(args);
    return call;
}

bool travels_as_message(std::string_view name) {
    return std::ranges::find(k_message_calls, name) != k_message_calls.end();
}

Result<MessageCall> parse_message_call(std::string_view message) {
    const auto parsed = nlohmann::json::parse(message, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return fail("a script message must be a JSON object");
    }
    const auto command = parsed.find("command");
    // The order matters: the iterator must be valid before it is read, and the value must be a
    // string before get_ref, which throws on another type.
    if (command == parsed.end() || !command->is_string() ||
        !valid_name(command->get_ref<const std::string&>())) {
        return fail("a script message must name its command");
    }
    MessageCall message_call;
    message_call.call.name = command->get<std::string>();
    // A missing key, or one that is not a string, is no parse failure: it stays unset, and
    // check_message_caller refuses an unset key.
    if (const auto key = parsed.find("key"); key != parsed.end() && key->is_string()) {
        message_call.key = key->get<std::string>();
    }
    if (const auto args = parsed.find("args"); args != parsed.end()) {
        if (!args->is_object()) {
            return fail("the arguments of command " + message_call.call.name +
                        " must be a JSON object");
        }
        message_call.call.args = *args;
    }
    return message_call;
}

SchemeResponse ipc_success_reply(const nlohmann::ordered_json& value,
                                 std::string_view page_origin) {
    // Text outside ASCII is sent as UTF-8, not escaped; invalid bytes are replaced so that dump
    // does not throw.
    return channel_reply(200, k_json_content_type,
                         value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                         page_origin);
}

SchemeResponse ipc_failure_reply(std::string_view message, std::string_view page_origin) {
    return channel_reply(400, "text/plain; charset=utf-8", std::string(message), page_origin);
}

SchemeResponse ipc_preflight_reply(std::string_view page_origin) {
    return channel_reply(204, "text/plain", {}, page_origin);
}

} // namespace orvane
