#include "gtk/web_window.h"

#include "core/channel/bridge_script.h"
#include "core/channel/ipc_protocol.h"
#include "core/pages/page_navigation.h"
#include "gtk/monitors.h"
#include "gtk/product_icon.h"
#include "gtk/x11_window_cover.h"

#include <cairo.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace orvane::gtk {

namespace {

using CairoRegionPtr = std::unique_ptr<cairo_region_t, decltype(&cairo_region_destroy)>;

WebKitUserContentManager* make_content_manager(const std::vector<std::string>& scripts) {
    WebKitUserContentManager* manager = webkit_user_content_manager_new();
    for (const std::string& source : scripts) {
        WebKitUserScript* script =
            webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                   WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
        webkit_user_content_manager_add_script(manager, script);
        webkit_user_script_unref(script);
    }
    // In the pages' own script world, where the bridge runs. Iframes can post to it too;
    // they lack the channel key, so the command channel refuses them.
    webkit_user_content_manager_register_script_message_handler_with_reply(
        manager, std::string(k_message_handler).c_str(), nullptr);
    return manager;
}

WebKitSettings* make_settings(DeveloperTools developer_tools) {
    // Defaults elsewhere: scripts on, no private browsing, no zoom shortcuts.
    return webkit_settings_new_with_settings(
        "enable-developer-extras", developer_tools == DeveloperTools::on,
        "enable-back-forward-navigation-gestures", FALSE, "enable-javascript", TRUE, nullptr);
}

// The pages decide when to play a sound; the web view never holds one back for want of a
// click, so a message sound plays even before the panel was first opened.
WebKitWebsitePolicies* make_website_policies() {
    return webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);
}

WebKitWebView* make_web_view(const WebViewSetup& setup) {
    WebKitUserContentManager* manager = make_content_manager(setup.user_scripts);
    WebKitSettings* settings = make_settings(setup.developer_tools);
    WebKitWebsitePolicies* policies = make_website_policies();
    const gboolean automated = setup.automation == Automation::controlled;
    GObject* view =
        setup.related_view
            ? static_cast<GObject*>(g_object_new(
                  WEBKIT_TYPE_WEB_VIEW, "related-view", setup.related_view, "user-content-manager",
                  manager, "settings", settings, "website-policies", policies,
                  "is-controlled-by-automation", automated, nullptr))
            : static_cast<GObject*>(g_object_new(
                  WEBKIT_TYPE_WEB_VIEW, "web-context", setup.context, "user-content-manager",
                  manager, "settings", settings, "website-policies", policies,
                  "is-controlled-by-automation", automated, nullptr));
    g_object_unref(manager);
    g_object_unref(settings);
    g_object_unref(policies);
    return WEBKIT_WEB_VIEW(view);
}

bool bench_markers_enabled() {
    const char* value = std::getenv("ORVANE_BENCH");
    return value != nullptr && std::string_view(value) == "1";
}

// The webview's own record of the window that holds it.
constexpr char k_window_key[] = "orvane-web-window";

Error not_realized() {
    return fail("the window has no native window yet");
}

// Whether any output shows part of the rectangle, in the display's logical pixels.
bool on_some_output(GdkDisplay* display, const GdkRectangle& rect) {
    for (int index = 0; index < gdk_display_get_n_monitors(display); ++index) {
        GdkRectangle output{0, 0, 0, 0};
        gdk_monitor_get_geometry(gdk_display_get_monitor(display, index), &output);
        if (gdk_rectangle_intersect(&output, &rect, nullptr))
            return true;
    }
    return false;
}

} // namespace

WebWindow::WebWindow(const WindowRecord& record, const WebViewSetup& setup,
                     const WindowEventHandler& events)
    : m_record(record), m_events(events), m_page_origin(setup.page_origin),
      m_script_messages(setup.script_messages), m_window(gtk_window_new(GTK_WINDOW_TOPLEVEL)) {
    m_web_view = make_web_view(setup);
    const std::string message_signal =
        "script-message-with-reply-received::" + std::string(k_message_handler);
    g_signal_connect(webkit_web_view_get_user_content_manager(m_web_view), message_signal.c_str(),
                     G_CALLBACK(on_script_message), this);
    g_object_set_data(G_OBJECT(m_web_view), k_window_key, this);
    gtk_container_add(GTK_CONTAINER(m_window.get()), GTK_WIDGET(m_web_view));
    apply_window_flags();

    g_signal_connect(m_window.get(), "delete-event", G_CALLBACK(on_delete), this);
    g_signal_connect(m_window.get(), "configure-event", G_CALLBACK(on_configure), this);
    g_signal_connect(m_window.get(), "map-event", G_CALLBACK(on_map), this);
    g_signal_connect(m_window.get(), "unmap-event", G_CALLBACK(on_unmap), this);
    g_signal_connect(m_web_view, "decide-policy", G_CALLBACK(on_decide_policy), this);
    g_signal_connect(m_web_view, "load-changed", G_CALLBACK(on_load_changed), this);

    // Realised now so the input shape and the position can be set while still hidden.
    gtk_widget_show(GTK_WIDGET(m_web_view));
    gtk_widget_realize(m_window.get());
    apply_window_functions();
}

const WebWindow* WebWindow::of(WebKitWebView* view) {
    return static_cast<const WebWindow*>(g_object_get_data(G_OBJECT(view), k_window_key));
}

void WebWindow::apply_window_flags() {
    GtkWindow* window = gtk_window();
    gtk_window_set_title(window, std::string(m_record.title).c_str());
    set_product_icon(window);
    gtk_window_set_decorated(window, m_record.decorations);
    // GTK pins a window it may not resize to the size its content asks for, and a webview
    // asks for a size its page once had: such a window could never shrink below that. GTK
    // may resize every window to the size we ask; whether the window manager offers resizing
    // follows the record (apply_window_functions).
    gtk_window_set_resizable(window, TRUE);
    gtk_window_set_deletable(window, m_record.closable);
    gtk_window_set_focus_on_map(window, m_record.focus);
    gtk_window_set_accept_focus(window, m_record.focusable);
    gtk_window_set_keep_above(window, m_record.always_on_top);
    gtk_window_set_skip_taskbar_hint(window, m_record.skip_taskbar);
    gtk_window_set_skip_pager_hint(window, m_record.skip_taskbar);
    if (m_record.visible_on_all_workspaces)
        gtk_window_stick(window);
    // The size request is the smallest the window may become, the resize its size now.
    const int width = static_cast<int>(std::lround(m_record.width));
    const int height = static_cast<int>(std::lround(m_record.height));
    gtk_widget_set_size_request(m_window.get(), width, height);
    gtk_window_resize(window, width, height);
    if (m_record.x && m_record.y)
        gtk_window_move(window, static_cast<int>(std::lround(*m_record.x)),
                        static_cast<int>(std::lround(*m_record.y)));

    if (m_record.transparent) {
        GdkScreen* screen = gtk_widget_get_screen(m_window.get());
        if (GdkVisual* visual = gdk_screen_get_rgba_visual(screen))
            gtk_widget_set_visual(m_window.get(), visual);
        gtk_widget_set_app_paintable(m_window.get(), TRUE);
        const GdkRGBA clear{0, 0, 0, 0};
        webkit_web_view_set_background_color(m_web_view, &clear);
    }
}

void WebWindow::apply_window_functions() {
    GdkWindow* native = gtk_widget_get_window(m_window.get());
    if (native == nullptr)
        return;
    int functions = GDK_FUNC_MOVE;
    if (m_record.resizable)
        functions |= GDK_FUNC_RESIZE;
    if (m_record.minimizable)
        functions |= GDK_FUNC_MINIMIZE;
    if (m_record.maximizable)
        functions |= GDK_FUNC_MAXIMIZE;
    if (m_record.closable)
        functions |= GDK_FUNC_CLOSE;
    gdk_window_set_functions(native, static_cast<GdkWMFunction>(functions));
}

void WebWindow::start() {
    webkit_web_view_load_uri(m_web_view, page_url(m_page_origin, m_record.page).c_str());
    if (m_record.visible)
        gtk_widget_show(m_window.get());
}

Result<bool> WebWindow::is_visible() const {
    return gtk_widget_get_visible(m_window.get()) != 0;
}

Result<void> WebWindow::show() {
    // GTK asks for no position when a window is mapped again, so the window manager would
    // place it by its own policy; ask for the place the window had or was moved to.
    if (!gtk_widget_get_visible(m_window.get()) && m_place_on_show)
        gtk_window_move(gtk_window(), m_place_on_show->x, m_place_on_show->y);
    // The window manager drops the workspace of a window it unmaps, and GTK forgets the
    // sticky state with it; ask again on every show.
    if (m_record.visible_on_all_workspaces)
        gtk_window_stick(gtk_window());
    gtk_widget_show(m_window.get());
    return {};
}

Result<void> WebWindow::hide() {
    if (gtk_widget_get_mapped(m_window.get())) {
        GdkPoint position{0, 0};
        gtk_window_get_position(gtk_window(), &position.x, &position.y);
        m_place_on_show = position;
    }
    m_on_screen.reset();
    gtk_widget_hide(m_window.get());
    return {};
}

Result<void> WebWindow::set_focus() {
    if (!m_record.focusable)
        return fail("window '" + std::string(label()) + "' cannot take the focus");
    // Presenting a hidden window would show it; focusing is all that is asked.
    if (gtk_widget_get_visible(m_window.get()))
        gtk_window_present_with_time(gtk_window(), gtk_get_current_event_time());
    return {};
}

GdkRectangle WebWindow::frame_extents() const {
    if (m_on_screen)
        return *m_on_screen;
    GdkRectangle rect{0, 0, 0, 0};
    GdkWindow* native = gtk_widget_get_window(m_window.get());
    if (m_record.decorations && native != nullptr && gtk_widget_get_mapped(m_window.get())) {
        gdk_window_get_frame_extents(native, &rect);
        return rect;
    }
    // Not on screen yet: the position it will be mapped at and its requested size. Asking
    // X for the frame while the window manager is still framing it can answer 1 x 1.
    gtk_window_get_position(gtk_window(), &rect.x, &rect.y);
    gtk_window_get_size(gtk_window(), &rect.width, &rect.height);
    // GTK answers 0, 0 for a window it has hidden; it comes back where it was last shown.
    if (m_place_on_show && !gtk_widget_get_mapped(m_window.get())) {
        rect.x = m_place_on_show->x;
        rect.y = m_place_on_show->y;
    }
    return rect;
}

Result<PhysicalPosition> WebWindow::outer_position() const {
    const double scale = gtk_widget_get_scale_factor(m_window.get());
    const GdkRectangle rect = frame_extents();
    return PhysicalPosition{to_physical(rect.x, scale), to_physical(rect.y, scale)};
}

Result<PhysicalSize> WebWindow::outer_size() const {
    const double scale = gtk_widget_get_scale_factor(m_window.get());
    const GdkRectangle rect = frame_extents();
    return PhysicalSize{static_cast<std::uint32_t>(std::max(0, to_physical(rect.width, scale))),
                        static_cast<std::uint32_t>(std::max(0, to_physical(rect.height, scale)))};
}

Result<void> WebWindow::set_position(PhysicalPosition position) {
    const double scale = gtk_widget_get_scale_factor(m_window.get());
    const GdkPoint logical{to_logical(position.x, scale), to_logical(position.y, scale)};
    gtk_window_move(gtk_window(), logical.x, logical.y);
    m_place_on_show = logical;
    return {};
}

Result<void> WebWindow::set_size(PhysicalSize size) {
    const double scale = gtk_widget_get_scale_factor(m_window.get());
    const int width = std::max(1, to_logical(size.width, scale));
    const int height = std::max(1, to_logical(size.height, scale));
    gtk_widget_set_size_request(m_window.get(), width, height);
    gtk_window_resize(gtk_window(), width, height);
    return {};
}

Result<double> WebWindow::scale_factor() const {
    return static_cast<double>(gtk_widget_get_scale_factor(m_window.get()));
}

Result<std::optional<Monitor>> WebWindow::current_monitor() const {
    GdkWindow* native = gtk_widget_get_window(m_window.get());
    if (native == nullptr)
        return std::optional<Monitor>{};
    GdkMonitor* monitor =
        gdk_display_get_monitor_at_window(gtk_widget_get_display(m_window.get()), native);
    if (monitor == nullptr)
        return std::optional<Monitor>{};
    return std::optional<Monitor>{to_monitor(monitor)};
}

Result<bool> WebWindow::is_seen() const {
    return gtk_widget_get_mapped(m_window.get()) && !m_covered && m_on_output;
}

void WebWindow::follow_stacking() {
    GdkWindow* native = gtk_widget_get_window(m_window.get());
    if (native == nullptr || !gtk_widget_get_mapped(m_window.get()))
        return;
    // A stacking that cannot be read counts as uncovered, as a window that cannot tell.
    follow_sight(x11_window_covered(native).value_or(false), m_on_output);
}

void WebWindow::follow_sight(bool covered, bool on_output) {
    if (covered == m_covered && on_output == m_on_output)
        return;
    m_covered = covered;
    m_on_output = on_output;
    if (m_events)
        m_events(label(), WindowEvent::sight_changed);
}

Result<void> WebWindow::set_ignore_cursor_events(bool ignore) {
    m_ignores_cursor = ignore;
    // The window manager frames the window and copies to the frame only the shape changes it
    // sees while it manages the window: a window not on screen yet gets its shape when mapped.
    if (gtk_widget_get_mapped(m_window.get()))
        apply_cursor_shape();
    return {};
}

void WebWindow::apply_cursor_shape() {
    GdkWindow* native = gtk_widget_get_window(m_window.get());
    if (!m_ignores_cursor) {
        gdk_window_input_shape_combine_region(native, nullptr, 0, 0);
        return;
    }
    // An empty input region lets every click through to the window beneath.
    CairoRegionPtr empty(cairo_region_create(), &cairo_region_destroy);
    gdk_window_input_shape_combine_region(native, empty.get(), 0, 0);
}

Result<void> WebWindow::set_input_region(const std::vector<PhysicalRect>& region) {
    GdkWindow* native = gtk_widget_get_window(m_window.get());
    if (native == nullptr)
        return not_realized();
    if (!gdk_display_supports_input_shapes(gtk_widget_get_display(m_window.get())))
        return fail("the display cannot shape a window's input");
    const int scale = gtk_widget_get_scale_factor(m_window.get());
    std::vector<cairo_rectangle_int_t> rects;
    rects.reserve(region.size());
    for (const PhysicalRect& rect : region) {
        // GDK counts in logical pixels; a partly covered one counts as covered.
        const int left = rect.position.x / scale;
        const int top = rect.position.y / scale;
        const int right = (rect.position.x + static_cast<int>(rect.size.width) + scale - 1) / scale;
        const int bottom =
            (rect.position.y + static_cast<int>(rect.size.height) + scale - 1) / scale;
        rects.push_back({left, top, right - left, bottom - top});
    }
    CairoRegionPtr shape(
        cairo_region_create_rectangles(rects.data(), static_cast<int>(rects.size())),
        &cairo_region_destroy);
    gdk_window_input_shape_combine_region(native, shape.get(), 0, 0);
    return {};
}

Result<void> WebWindow::start_dragging() {
    GdkDisplay* display = gtk_widget_get_display(m_window.get());
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    if (pointer == nullptr)
        return fail("no pointer to drag with");
    int x = 0;
    int y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    gtk_window_begin_move_drag(gtk_window(), GDK_BUTTON_PRIMARY, x, y,
                               gtk_get_current_event_time());
    release_button_in_page(pointer, x, y);
    return {};
}

void WebWindow::release_button_in_page(GdkDevice* pointer, int root_x, int root_y) {
    // The window manager takes the pointer for the move, so the page never sees the button
    // go up and would take the next press for part of the same one; tell it now.
    GdkWindow* target = gtk_widget_get_window(GTK_WIDGET(m_web_view));
    if (target == nullptr)
        return;
    int origin_x = 0;
    int origin_y = 0;
    gdk_window_get_origin(target, &origin_x, &origin_y);
    GdkEvent* release = gdk_event_new(GDK_BUTTON_RELEASE);
    release->button.window = GDK_WINDOW(g_object_ref(target));
    release->button.send_event = TRUE;
    release->button.time = gtk_get_current_event_time();
    release->button.x = root_x - origin_x;
    release->button.y = root_y - origin_y;
    release->button.x_root = root_x;
    release->button.y_root = root_y;
    release->button.state = GDK_BUTTON1_MASK;
    release->button.button = GDK_BUTTON_PRIMARY;
    gdk_event_set_device(release, pointer);
    gtk_widget_event(GTK_WIDGET(m_web_view), release);
    gdk_event_free(release);
}

void WebWindow::emit(std::string_view event, const nlohmann::json& payload) {
    const std::string message = event_delivery_message(event, payload);
    GVariantBuilder arguments;
    g_variant_builder_init(&arguments, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&arguments, "{sv}", "message", g_variant_new_string(message.c_str()));
    webkit_web_view_call_async_javascript_function(
        m_web_view, k_event_delivery_body.data(), static_cast<gssize>(k_event_delivery_body.size()),
        g_variant_builder_end(&arguments), nullptr, nullptr, nullptr, nullptr, nullptr);
}

gboolean WebWindow::on_delete(GtkWidget*, GdkEvent*, gpointer data) {
    auto* self = static_cast<WebWindow*>(data);
    if (self->m_record.closable && self->m_events)
        self->m_events(self->label(), WindowEvent::close_requested);
    // Never destroyed by the user: the handler hides instead.
    return TRUE;
}

gboolean WebWindow::on_map(GtkWidget*, GdkEvent*, gpointer data) {
    auto* self = static_cast<WebWindow*>(data);
    if (self->m_ignores_cursor)
        self->apply_cursor_shape();
    // An undecorated window is its own frame. Configure events from before it reached the
    // screen may carry a placeholder size; from here on they follow the window.
    if (!self->m_record.decorations) {
        GdkWindow* native = gtk_widget_get_window(self->m_window.get());
        GdkRectangle rect{0, 0, gdk_window_get_width(native), gdk_window_get_height(native)};
        gdk_window_get_origin(native, &rect.x, &rect.y);
        self->m_on_screen = rect;
    }
    if (self->m_events)
        self->m_events(self->label(), WindowEvent::sight_changed);
    return FALSE;
}

gboolean WebWindow::on_unmap(GtkWidget*, GdkEvent*, gpointer data) {
    auto* self = static_cast<WebWindow*>(data);
    // Mapped again, the window is in sight until the stacking says otherwise.
    self->m_covered = false;
    if (self->m_events)
        self->m_events(self->label(), WindowEvent::sight_changed);
    return FALSE;
}

gboolean WebWindow::on_configure(GtkWidget* widget, GdkEventConfigure* event, gpointer data) {
    auto* self = static_cast<WebWindow*>(data);
    const GdkRectangle rect{event->x, event->y, event->width, event->height};
    self->follow_sight(self->m_covered, on_some_output(gtk_widget_get_display(widget), rect));
    // GDK gives a toplevel's configure events in root coordinates.
    if (self->m_on_screen)
        self->m_on_screen = GdkRectangle{event->x, event->y, event->width, event->height};
    if (event->width != self->m_last_size.x || event->height != self->m_last_size.y) {
        self->m_last_size = {event->width, event->height};
        if (self->m_events)
            self->m_events(self->label(), WindowEvent::shown_or_resized);
    }
    const GdkPoint position{event->x, event->y};
    if (position.x != self->m_last_position.x || position.y != self->m_last_position.y) {
        const bool first = self->m_last_position.x == G_MININT;
        self->m_last_position = position;
        if (!first && self->m_events)
            self->m_events(self->label(), WindowEvent::moved);
    }
    return FALSE;
}

gboolean WebWindow::on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                                     WebKitPolicyDecisionType type, gpointer data) {
    auto* self = static_cast<WebWindow*>(data);
    switch (type) {
    case WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION: {
        WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
            WEBKIT_NAVIGATION_POLICY_DECISION(decision));
        const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
        if (uri != nullptr && is_allowed_navigation(uri, self->m_page_origin))
            webkit_policy_decision_use(decision);
        else
            webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    case WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION:
        // The app has exactly its three windows; pages never open more.
        webkit_policy_decision_ignore(decision);
        return TRUE;
    default:
        return FALSE;
    }
}

gboolean WebWindow::on_script_message(WebKitUserContentManager*, JSCValue* message,
                                      WebKitScriptMessageReply* reply, gpointer data) {
    auto* self = static_cast<WebWindow*>(data);
    if (self->m_script_messages)
        self->m_script_messages(self->m_web_view, message, reply);
    return TRUE;
}

void WebWindow::on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    auto* self = static_cast<WebWindow*>(data);
    if (event != WEBKIT_LOAD_FINISHED || !bench_markers_enabled())
        return;
    const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    std::fprintf(stderr, "orvane-bench: load-finished %s %lld\n",
                 std::string(self->label()).c_str(), static_cast<long long>(now.count()));
}

} // namespace orvane::gtk
