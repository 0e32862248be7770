#pragma once

#include "core/windows/window_catalogue.h"
#include "platform/platform.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvane::gtk {

enum class Automation { off, controlled };
enum class DeveloperTools { off, on };

// Receives what a window's page posts to the shell's script message handler; `reply` is
// answered now or later.
using ScriptMessageHandler =
    std::function<void(WebKitWebView* view, JSCValue* message, WebKitScriptMessageReply* reply)>;

// How a window's webview is made.
struct WebViewSetup {
    WebKitWebContext* context = nullptr;
    // The first view; later views share its web process. Null for the first.
    WebKitWebView* related_view = nullptr;
    // Installed at document start in the top frame only.
    std::vector<std::string> user_scripts;
    ScriptMessageHandler script_messages;
    std::string page_origin;
    Automation automation = Automation::off;
    DeveloperTools developer_tools = DeveloperTools::off;
};

struct GtkWidgetDestroy {
    void operator()(GtkWidget* widget) const { gtk_widget_destroy(widget); }
};

// One catalogue window: a frameless GtkWindow holding its page's webview.
class WebWindow final : public Window {
  public:
    // `events` is read at each event, so a handler set later still receives them.
    WebWindow(const WindowRecord& record, const WebViewSetup& setup,
              const WindowEventHandler& events);

    std::string_view label() const override { return m_record.label; }

    Result<bool> is_visible() const override;
    Result<void> show() override;
    Result<void> hide() override;
    Result<void> set_focus() override;
    Result<PhysicalPosition> outer_position() const override;
    Result<PhysicalSize> outer_size() const override;
    Result<void> set_position(PhysicalPosition position) override;
    Result<void> set_size(PhysicalSize size) override;
    Result<double> scale_factor() const override;
    Result<std::optional<Monitor>> current_monitor() const override;
    Result<bool> is_seen() const override;
    Result<void> set_ignore_cursor_events(bool ignore) override;
    Result<void> set_input_region(const std::vector<PhysicalRect>& region) override;
    Result<void> start_dragging() override;
    void emit(std::string_view event, const nlohmann::json& payload) override;

    // Loads the catalogue page; shows the window when the catalogue says so.
    void start();
    // Reads again whether the windows stacked above this one cover it, while it is mapped.
    void follow_stacking();

    WebKitWebView* web_view() const { return m_web_view; }
    // The window whose webview this is, or nullptr.
    static const WebWindow* of(WebKitWebView* view);
    GtkWindow* gtk_window() const { return GTK_WINDOW(m_window.get()); }

  private:
    void apply_window_flags();
    void apply_window_functions();
    GdkRectangle frame_extents() const;
    void release_button_in_page(GdkDevice* pointer, int root_x, int root_y);

    static gboolean on_delete(GtkWidget* widget, GdkEvent* event, gpointer self);
    static gboolean on_map(GtkWidget* widget, GdkEvent* event, gpointer self);
    void apply_cursor_shape();
    static gboolean on_configure(GtkWidget* widget, GdkEventConfigure* event, gpointer self);
    static gboolean on_unmap(GtkWidget* widget, GdkEvent* event, gpointer self);
    void follow_sight(bool covered, bool on_output);
    static gboolean on_decide_policy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer self);
    static void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
    static gboolean on_script_message(WebKitUserContentManager* manager, JSCValue* message,
                                      WebKitScriptMessageReply* reply, gpointer self);

    const WindowRecord& m_record;
    const WindowEventHandler& m_events;
    std::string m_page_origin;
    ScriptMessageHandler m_script_messages;
    std::unique_ptr<GtkWidget, GtkWidgetDestroy> m_window;
    // Owned by m_window.
    WebKitWebView* m_web_view = nullptr;
    GdkPoint m_last_position{G_MININT, G_MININT};
    GdkPoint m_last_size{0, 0};
    // The window's place while it is on screen, kept by its configure events: asking the X
    // server for the frame takes several round trips, and the pass-through asks every 33 ms.
    std::optional<GdkRectangle> m_on_screen;
    // Whether clicks pass through the whole window.
    bool m_ignores_cursor = false;
    // Where the window goes when it is shown again after being hidden.
    std::optional<GdkPoint> m_place_on_show;
    // What the stacking order and the outputs last said about the window's sight.
    bool m_covered = false;
    bool m_on_output = true;
};

} // namespace orvane::gtk
