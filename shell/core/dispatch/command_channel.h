#pragma once

#include "core/channel/ipc_protocol.h"
#include "core/channel/scheme_response.h"
#include "core/dispatch/command_dispatcher.h"
#include "platform/platform.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

using SchemeResponder = std::function<void(SchemeResponse)>;
// Receives a script message's result, or the failure text for the page.
using MessageResponder = std::function<void(const Result<nlohmann::ordered_json>&)>;

// The webview a channel request came from, as the platform layer identified it.
struct ChannelSender {
    // The label of the app's window that shows the webview; nothing for any other webview.
    std::optional<std::string> window_label;
    // The URI the webview shows.
    std::string page_uri;
};

// The shell's end of the command channel: the platform layer hands over every request on
// the ipc scheme, or the reason it could not read it, with the webview it came from, and
// finishes the request with whatever `respond` receives. `respond` is called on the main
// thread, at once or, for save_download, when its task ends. Every reply, refusals
// included, is built by ipc_protocol.h.
//
// Order: sender, readable request, preflight, caller check (channel_check.h), parse,
// built-in operations (page permissions), then the command dispatcher.
class CommandChannel {
  public:
    CommandChannel(Platform& platform, CommandHandlers& handlers, std::string page_origin,
                   std::string channel_key);

    void handle(const ChannelSender& sender, const Result<IpcRequest>& request,
                const SchemeResponder& respond);

    // A call posted as a script message (see k_message_calls). Order: sender, parse, caller
    // check (channel_check.h), whether the call may travel this way, then the built-in
    // operation with its page permissions, as on the scheme.
    void handle_message(const ChannelSender& sender, std::string_view message,
                        const MessageResponder& respond);

    const std::string& channel_key() const { return m_channel_key; }

  private:
    Platform& m_platform;
    CommandDispatcher m_dispatcher;
    std::string m_page_origin;
    std::string m_channel_key;
};

} // namespace orvane
