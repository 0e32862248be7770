#pragma once

#include "platform/result.h"

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// Who sent a request on the ipc scheme, as far as the platform layer can tell.
//
// WebKitGTK does not say which frame a scheme request came from, so the top frame is
// recognised by the channel key instead: the page script that holds it is injected into
// the top frame only (WEBKIT_USER_CONTENT_INJECT_TOP_FRAME) and keeps it in a closure, so
// an iframe (srcdoc, sandboxed or not) cannot send it.
struct ChannelCaller {
    // The URI the requesting webview shows (webkit_web_view_get_uri).
    std::string_view page_uri;
    // The request's Origin header; absent for same-origin requests.
    std::optional<std::string_view> origin;
    // The request's x-orvane-key header.
    std::optional<std::string_view> key;
    // The requested URI.
    std::string_view request_uri;
};

// Who posted a script message. WebKitGTK gives the webview but not the frame, so here too
// the key tells the top frame from an iframe.
struct MessageCaller {
    std::string_view page_uri;
    std::optional<std::string_view> key;
};

// Accepts only the app's own page (on `page_origin`, app://localhost in release builds)
// calling the channel from its top frame with the right key.
Result<void> check_channel_caller(const ChannelCaller& caller, std::string_view page_origin,
                                  std::string_view channel_key);

// The same check for a script message: the app's own page, its top frame, the right key.
Result<void> check_message_caller(const MessageCaller& caller, std::string_view page_origin,
                                  std::string_view channel_key);

// A fresh random key for one run of the shell (hex text); fails when the system has no
// randomness to give.
Result<std::string> make_channel_key();

} // namespace orvane
