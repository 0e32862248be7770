#pragma once

#include "core/channel/ipc_protocol.h"
#include "core/channel/scheme_response.h"
#include "core/dispatch/command_channel.h"
#include "gtk/gobject_ptr.h"
#include "gtk/web_window.h"

#include <webkit2/webkit2.h>

#include <functional>
#include <string_view>

namespace orvane::gtk {

// Answers a page request from its URL path.
using PageHandler = std::function<SchemeResponse(std::string_view url_path)>;
// Answers a command-channel request, or the reason it could not be read, from the webview
// identified as `sender`; `respond` may be called later.
using ChannelHandler =
    std::function<void(const ChannelSender& sender, const Result<IpcRequest>& request,
                       const SchemeResponder& respond)>;

// Answers a call posted as a script message from the webview identified as `sender`.
using MessageHandler = std::function<void(const ChannelSender& sender, std::string_view message,
                                          const MessageResponder& respond)>;

// The one web context of the app's three webviews: the page and channel schemes, the
// website data folders, and remote control when WebKitWebDriver starts the program.
class WebContext {
  public:
    WebContext(PageHandler pages, ChannelHandler channel, MessageHandler messages,
               Automation automation);

    WebKitWebContext* get() const { return m_context.get(); }
    Automation automation() const { return m_automation; }

    // What a webview's page posted to the shell's script message handler.
    void handle_script_message(WebKitWebView* view, JSCValue* message,
                               WebKitScriptMessageReply* reply);

    // The view handed to a WebDriver session that asks for a window.
    void set_automation_view(WebKitWebView* view) { m_automation_view = view; }

  private:
    static void on_page_request(WebKitURISchemeRequest* request, gpointer self);
    static void on_channel_request(WebKitURISchemeRequest* request, gpointer self);
    static void on_automation_started(WebKitWebContext* context, WebKitAutomationSession* session,
                                      gpointer self);
    static WebKitWebView* on_create_web_view(WebKitAutomationSession* session, gpointer self);

    PageHandler m_pages;
    ChannelHandler m_channel;
    MessageHandler m_messages;
    Automation m_automation;
    GObjectPtr<WebKitWebContext> m_context;
    WebKitWebView* m_automation_view = nullptr;
};

} // namespace orvane::gtk
