/*
 * Checks the headers of an upgrade request in a fixed order, host, key, then version, and the
 * first one that fails decides the reply.
 */
#include "net/websocket_handshake.h"

#include "http/replies.h"

#include <algorithm>
#include <string_view>

namespace orvane::server {

namespace {

constexpr std::string_view k_websocket_version = "13";

// The key is sixteen random bytes in base64: 22 characters and two of padding.
bool is_handshake_key(std::string_view key) {
    constexpr std::size_t k_key_characters = 22;
    const auto is_base64 = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '+' || c == '/';
    };
    // The length is tested first, so `begin() + 22` stays inside the key. An absent header reads
    // as empty and fails here too.
    return key.size() == k_key_characters + 2 && key.ends_with("==") &&
           std::all_of(key.begin(), key.begin() + k_key_characters, is_base64);
}

} // namespace

std::optional<Response> handshake_refusal(const http::request_header<>& request) {
    if (request[http::field::host].empty())
        return refusal_reply(http::status::bad_request, "A live connection must name its host.");
    if (!is_handshake_key(request[http::field::sec_websocket_key]))
        return refusal_reply(http::status::bad_request,
                             "A live connection needs a valid Sec-WebSocket-Key.");
    const auto version = request[http::field::sec_websocket_version];
    if (version.empty())
        return refusal_reply(http::status::bad_request,
                             "A live connection must name its WebSocket version.");
    if (version != k_websocket_version) {
        // This refusal differs from the others: status 426 comes with a header naming the version
        // the service accepts, so a client can tell what to retry with.
        Response refused = refusal_reply(http::status::upgrade_required,
                                         "This service speaks WebSocket version 13 only.");
        refused.set(http::field::sec_websocket_version, k_websocket_version);
        return refused;
    }
    return std::nullopt;
}

} // namespace orvane::server
