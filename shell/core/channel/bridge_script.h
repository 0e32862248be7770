#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace orvane {

// The page-side interface of the shell, installed by the platform layer as a user script
// at document start, top frame only, in the page's own script world. It defines
// window.__orvane with
//   invoke(command, args)             POST with a JSON body; resolves with the result
//   invokeRaw(command, bytes, headers) POST with a raw body (Blob and File are read into an
//                                      ArrayBuffer first: a Blob body crashes WebKitGTK)
//   listen(event, handler)            resolves with an unlisten function
//   serviceUrl                        the chat service's origin the pages talk to
// Calls reject with the shell's failure text.
std::string bridge_script(std::string_view channel_key, std::string_view service_url);

// Every script a page gets at document start, in order: the bridge, then the two that use
// it, the link opener (links for a new window, and Control or Shift clicks, go to the
// system's handlers) and the page's Notification served by desktop notifications.
std::vector<std::string> page_scripts(std::string_view channel_key, std::string_view service_url);

// Events reach a window's page through one function body, the same for every event, so the
// page compiles it once however many events arrive; its one argument, `message`, is the text
// event_delivery_message makes. The platform layer calls it in that window's webview only.
inline constexpr std::string_view k_event_delivery_body =
    "const { event, payload } = JSON.parse(message);"
    "if (window.__orvane) window.__orvane.deliver(event, payload);";

// The event and its payload as JSON text, ASCII only: any event name or payload text is data.
std::string event_delivery_message(std::string_view event, const nlohmann::json& payload);

} // namespace orvane
