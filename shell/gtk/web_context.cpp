/*
 * Connects WebKit to the three handlers given at construction. Page requests are answered before
 * the callback returns, while channel requests and script messages come with a responder that
 * keeps the WebKit objects it needs alive until it is called or dropped. Both of these also carry
 * a sender, so a handler can tell which window and address is asking. WebKit gets the WebContext
 * as a raw pointer, so the object must not move or go away while its context can still call back.
 */
#include "gtk/web_context.h"

#include "core/lifecycle/app_config.h"
#include "core/lifecycle/spelling_languages.h"
#include "gtk/scheme_io.h"

#include <memory>
#include <string>
#include <vector>

namespace orvane::gtk {

namespace {

// The identifier is part of the path, so changing it makes the app start with empty folders and
// leaves the stored data behind.
std::string folder_for_app(const char* base) {
    return std::string(base) + "/" + std::string(k_identifier);
}

GObjectPtr<WebKitWebContext> make_context() {
    // Local storage (the session token, preferences) lives in the app's own data folder.
    const std::string data = folder_for_app(g_get_user_data_dir());
    const std::string cache = folder_for_app(g_get_user_cache_dir());
    // The data manager can be given to a context only at construction, so it is made first. The
    // context holds its own reference once this function returns.
    GObjectPtr<WebKitWebsiteDataManager> data_manager(webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", cache.c_str(), nullptr));
    return GObjectPtr<WebKitWebContext>(WEBKIT_WEB_CONTEXT(g_object_new(
        WEBKIT_TYPE_WEB_CONTEXT, "website-data-manager", data_manager.get(), nullptr)));
}

// Which of the app's windows shows the webview, and at which address.
ChannelSender sender_of(WebKitWebView* view) {
    ChannelSender sender;
    // Without a view the sender stays as default-constructed; a view that belongs to no WebWindow
    // still gets its address but no label.
    if (view == nullptr)
        return sender;
    if (const WebWindow* window = WebWindow::of(view))
        sender.window_label = std::string(window->label());
    const char* uri = webkit_web_view_get_uri(view);
    sender.page_uri = uri ? uri : "";
    return sender;
}

// Spelling is checked in the languages of the user's locale, with the dictionaries found.
void check_spelling(WebKitWebContext* context) {
    std::vector<std::string> names;
    // GLib lists the names by preference and ends with "C": de_DE.UTF-8 also yields de_DE,
    // de.UTF-8 and de.
    for (const gchar* const* name = g_get_language_names(); *name != nullptr; ++name)
        names.emplace_back(*name);
    const std::vector<std::string> languages = spelling_languages(names);
    // Holds pointers into `languages`, which must stay unchanged until the call below; WebKit
    // expects a null at the end.
    std::vector<const gchar*> list;
    for (const std::string& language : languages)
        list.push_back(language.c_str());
    list.push_back(nullptr);
    webkit_web_context_set_spell_checking_enabled(context, TRUE);
    webkit_web_context_set_spell_checking_languages(context, list.data());
}

} // namespace

WebContext::WebContext(PageHandler pages, ChannelHandler channel, MessageHandler messages,
                       Automation automation)
    : m_pages(std::move(pages)), m_channel(std::move(channel)), m_messages(std::move(messages)),
      m_automation(automation), m_context(make_context()) {
    WebKitWebContext* context = m_context.get();
    const std::string page_scheme(k_page_scheme);
    const std::string channel_scheme(k_ipc_scheme);
    // Everything is set up in this constructor, before get() can hand the context to a webview.
    // The null argument is a destroy function, not needed as WebKit does not own this object.
    webkit_web_context_register_uri_scheme(context, page_scheme.c_str(), on_page_request, this,
                                           nullptr);
    webkit_web_context_register_uri_scheme(context, channel_scheme.c_str(), on_channel_request,
                                           this, nullptr);

    WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
    // Pages on a scheme marked this way count as a secure context, which some web APIs require.
    webkit_security_manager_register_uri_scheme_as_secure(security, page_scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_secure(security, channel_scheme.c_str());
    // The pages call the channel cross-origin (app:// to ipc://).
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, channel_scheme.c_str());
    check_spelling(context);

    if (m_automation == Automation::controlled) {
        webkit_web_context_set_automation_allowed(context, TRUE);
        g_signal_connect(context, "automation-started", G_CALLBACK(on_automation_started), this);
    }
}

void WebContext::on_page_request(WebKitURISchemeRequest* request, gpointer data) {
    auto* self = static_cast<WebContext*>(data);
    const char* path = webkit_uri_scheme_request_get_path(request);
    // A request without a path is answered as "/".
    finish_scheme_request(request, self->m_pages(path ? path : "/"));
}

void WebContext::on_channel_request(WebKitURISchemeRequest* request, gpointer data) {
    auto* self = static_cast<WebContext*>(data);
    // The reply may come after this returns (save_download), so the request is kept alive.
    auto held = std::shared_ptr<WebKitURISchemeRequest>(
        static_cast<WebKitURISchemeRequest*>(g_object_ref(request)), g_object_unref);
    // The sender is worked out now, so it shows the address at the time of the request even if the
    // page has moved on when the reply comes.
    self->m_channel(
        sender_of(webkit_uri_scheme_request_get_web_view(request)), read_scheme_request(request),
        [held](const SchemeResponse& response) { finish_scheme_request(held.get(), response); });
}

void WebContext::handle_script_message(WebKitWebView* view, JSCValue* message,
                                       WebKitScriptMessageReply* reply) {
    // The answer may come after this returns, so the reply and its script context are kept.
    auto held = std::shared_ptr<WebKitScriptMessageReply>(webkit_script_message_reply_ref(reply),
                                                          webkit_script_message_reply_unref);
    std::shared_ptr<JSCContext> context = ref_object(jsc_value_get_context(message));
    // A message that is not a string reaches the handler as empty text. The text is freed when
    // this function returns, so a handler that answers later must copy what it needs.
    g_autofree char* text = jsc_value_is_string(message) ? jsc_value_to_string(message) : nullptr;
    m_messages(sender_of(view), text ? text : "",
               [held, context](const Result<nlohmann::ordered_json>& outcome) {
                   // An error rejects the promise the page is waiting on; a value resolves it.
                   if (!outcome) {
                       webkit_script_message_reply_return_error_message(
                           held.get(), outcome.error().message.c_str());
                       return;
                   }
                   // Compact output; `replace` substitutes invalid UTF-8, where the default would
                   // throw from inside the responder.
                   const std::string json =
                       outcome->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
                   // The page receives the JSON as a string and has to parse it.
                   GObjectPtr<JSCValue> value(jsc_value_new_string(context.get(), json.c_str()));
                   webkit_script_message_reply_return_value(held.get(), value.get());
               });
}

void WebContext::on_automation_started(WebKitWebContext*, WebKitAutomationSession* session,
                                       gpointer data) {
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, std::string(k_package_name).c_str());
    webkit_automation_session_set_application_info(session, info);
    // The session keeps its own reference to the info.
    webkit_application_info_unref(info);
    // Passes the same WebContext pointer on, which on_create_web_view casts back.
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), data);
}

// Answers with the view from set_automation_view(), null until that has been called. WebKit
// expects a view created as controlled by automation.
WebKitWebView* WebContext::on_create_web_view(WebKitAutomationSession*, gpointer data) {
    // The windows exist for the whole run; a session drives them rather than new ones.
    return static_cast<WebContext*>(data)->m_automation_view;
}

} // namespace orvane::gtk
