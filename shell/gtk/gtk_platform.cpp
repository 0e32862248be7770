#include "gtk/gtk_platform.h"

#include "core/windows/window_catalogue.h"
#include "gtk/clipboard_files.h"
#include "gtk/context_menu.h"
#include "gtk/desktop_paths.h"
#include "gtk/file_chooser.h"
#include "gtk/file_drops.h"
#include "gtk/monitors.h"
#include "gtk/opener.h"
#include "gtk/x11_activity.h"
#include "gtk/xdg_autostart.h"

#include <gtk/gtk.h>
#include <unistd.h>

#include <climits>
#include <memory>
#include <thread>

namespace orvane::gtk {

namespace {

Result<GdkDisplay*> default_display() {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr)
        return fail("no display");
    return display;
}

Result<GdkDevice*> pointer_device() {
    auto display = default_display();
    if (!display)
        return display.error();
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(*display));
    if (pointer == nullptr)
        return fail("no pointer device");
    return pointer;
}

// A task for the main loop. It runs only while the loop runs: once the loop has ended the
// windows and everything the task may reach are being torn down.
struct LoopTask {
    std::shared_ptr<const bool> loop_running;
    std::function<void()> task;
};

gboolean run_task(gpointer data) {
    auto* queued = static_cast<LoopTask*>(data);
    if (*queued->loop_running)
        queued->task();
    return G_SOURCE_REMOVE;
}

void delete_task(gpointer data) {
    delete static_cast<LoopTask*>(data);
}

gpointer loop_task(std::shared_ptr<const bool> loop_running, std::function<void()> task) {
    return new LoopTask{std::move(loop_running), std::move(task)};
}

// A WebDriver session ends by closing its windows: the program ends with it.
void on_automation_close(WebKitWebView*, gpointer platform) {
    static_cast<GtkPlatform*>(platform)->quit(0);
}

} // namespace

GtkPlatform::GtkPlatform() = default;

// Windows go before the web context that their views were made with.
GtkPlatform::~GtkPlatform() {
    m_windows.clear();
}

void GtkPlatform::create_windows(WebContext& context, const std::vector<std::string>& user_scripts,
                                 const std::string& page_origin, DeveloperTools developer_tools) {
    WebViewSetup setup{
        .context = context.get(),
        .related_view = nullptr,
        .user_scripts = user_scripts,
        .script_messages =
            [&context](WebKitWebView* view, JSCValue* message, WebKitScriptMessageReply* reply) {
                context.handle_script_message(view, message, reply);
            },
        .page_origin = page_origin,
        .automation = context.automation(),
        .developer_tools = developer_tools,
    };
    for (const WindowRecord& record : window_catalogue()) {
        if (!record.created_at_start)
            continue;
        m_windows.push_back(std::make_unique<WebWindow>(record, setup, m_window_events));
        if (setup.related_view == nullptr)
            setup.related_view = m_windows.back()->web_view();
    }
    // The chat in the panel takes files dropped or pasted from other programs.
    if (WebWindow* panel = web_window(k_panel_label)) {
        accept_file_drops(panel->web_view(),
                          [panel](const nlohmann::json& step) { panel->emit("file-drag", step); });
        accept_clipboard_files(panel->web_view(), [panel](const nlohmann::json& payload) {
            panel->emit("clipboard-files", payload);
        });
    }
    for (auto& window : m_windows) {
        WebWindow* shown = window.get();
        std::function<void()> save_image;
        if (shown->label() == k_panel_label)
            save_image = [shown] { shown->emit("save-image", nullptr); };
        trim_context_menu(shown->web_view(), std::move(save_image));
        fit_file_chooser(shown->web_view());
    }
    if (context.automation() == Automation::controlled) {
        if (WebWindow* bubble = web_window(k_bubble_label))
            context.set_automation_view(bubble->web_view());
        for (auto& window : m_windows)
            g_signal_connect(window->web_view(), "close", G_CALLBACK(on_automation_close), this);
    }
}

void GtkPlatform::start_windows() {
    for (auto& window : m_windows)
        window->start();
}

void GtkPlatform::when_loop_ready(std::function<void()> task) {
    g_idle_add_full(G_PRIORITY_DEFAULT, run_task, loop_task(m_loop_running, std::move(task)),
                    delete_task);
}

int GtkPlatform::run() {
    if (!m_quit_status) {
        *m_loop_running = true;
        gtk_main();
        *m_loop_running = false;
    }
    return m_quit_status.value_or(0);
}

void GtkPlatform::set_tray_tooltip_sink(std::function<void(const std::string&)> sink) {
    m_tray_tooltip = std::move(sink);
}

WebWindow* GtkPlatform::web_window(std::string_view label) {
    for (auto& window : m_windows) {
        if (window->label() == label)
            return window.get();
    }
    return nullptr;
}

Window* GtkPlatform::window(std::string_view label) {
    return web_window(label);
}

Result<std::vector<Monitor>> GtkPlatform::monitors() const {
    auto display = default_display();
    if (!display)
        return display.error();
    return all_monitors(*display);
}

Result<std::optional<Monitor>> GtkPlatform::primary_monitor() const {
    auto display = default_display();
    if (!display)
        return display.error();
    return gtk::primary_monitor(*display);
}

Result<PointerPosition> GtkPlatform::cursor_position() const {
    auto pointer = pointer_device();
    if (!pointer)
        return pointer.error();
    GdkScreen* screen = nullptr;
    double x = 0;
    double y = 0;
    gdk_device_get_position_double(*pointer, &screen, &x, &y);
    // GDK answers in logical pixels of the screen.
    const double scale =
        screen ? gdk_window_get_scale_factor(gdk_screen_get_root_window(screen)) : 1.0;
    return PointerPosition{x * scale, y * scale};
}

Result<bool> GtkPlatform::primary_button_down() const {
    auto pointer = pointer_device();
    if (!pointer)
        return pointer.error();
    GdkModifierType mask{};
    gdk_device_get_state(*pointer, gdk_get_default_root_window(), nullptr, &mask);
    return (mask & GDK_BUTTON1_MASK) != 0;
}

void GtkPlatform::set_window_event_handler(WindowEventHandler handler) {
    m_window_events = std::move(handler);
}

void GtkPlatform::run_on_main_thread(std::function<void()> task) {
    if (std::this_thread::get_id() == m_main_thread) {
        task();
        return;
    }
    // From another thread always queued, even while the loop is not running: the task must
    // never run on the calling thread.
    g_idle_add_full(G_PRIORITY_DEFAULT, run_task, loop_task(m_loop_running, std::move(task)),
                    delete_task);
}

void GtkPlatform::run_after(std::chrono::milliseconds delay, std::function<void()> task) {
    g_timeout_add_full(G_PRIORITY_DEFAULT, static_cast<guint>(delay.count()), run_task,
                       loop_task(m_loop_running, std::move(task)), delete_task);
}

void GtkPlatform::quit(int status) {
    if (m_quit_status)
        return;
    m_quit_status = status;
    if (*m_loop_running)
        gtk_main_quit();
}

void GtkPlatform::set_tray_tooltip(const std::string& text) {
    if (m_tray_tooltip)
        m_tray_tooltip(text);
}

void GtkPlatform::set_badge_count(std::optional<std::uint32_t> count) {
    // X11 has no application badge; docks that follow the launcher-entry signal show the
    // number. The urgency hint is no badge: taskbars would flash while anything is unread.
    m_launcher_badge.set_count(count);
}

void GtkPlatform::notification_activated(std::uint32_t id,
                                         const NotificationActivation& activation) {
    if (activation.action.empty() && m_notification_click)
        m_notification_click();
    nlohmann::json payload{{"id", id}, {"action", activation.action}};
    if (activation.reply)
        payload["reply"] = *activation.reply;
    if (WebWindow* panel = web_window(k_panel_label))
        panel->emit("notification:click", payload);
}

void GtkPlatform::follow_desktop(DesktopChange change) {
    for (auto& window : m_windows) {
        if (change.stacking)
            window->follow_stacking();
        if (change.screen_saver && m_window_events)
            m_window_events(window->label(), WindowEvent::sight_changed);
    }
}

void GtkPlatform::set_notification_click_handler(std::function<void()> handler) {
    m_notification_click = std::move(handler);
}

NotificationPermission GtkPlatform::notification_permission() {
    return m_notifications.permission();
}

void GtkPlatform::show_notification(const NotificationContent& content, NotificationShown shown) {
    m_notifications.show(content, std::move(shown));
}

void GtkPlatform::close_notification(std::uint32_t id) {
    m_notifications.close(id);
}

Result<void> GtkPlatform::open_url(const std::string& url) {
    return open_web_address(url);
}

Result<void> GtkPlatform::reveal_in_folder(const std::vector<std::filesystem::path>& paths) {
    return reveal_items(paths);
}

Result<bool> GtkPlatform::autostart_enabled() const {
    return autostart_registered();
}

Result<void> GtkPlatform::set_autostart_enabled(bool enabled) {
    return set_autostart_registered(enabled);
}

Result<std::filesystem::path> GtkPlatform::config_dir() const {
    return app_config_dir();
}

Result<std::filesystem::path> GtkPlatform::downloads_dir() const {
    return user_downloads_dir();
}

std::string GtkPlatform::host_name() const {
    char name[HOST_NAME_MAX + 1] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

void GtkPlatform::read_activity(const std::function<void(ActivitySource&)>& read) {
    read_x11_activity(gdk_display_get_default(), host_name(),
                      m_lock_watch.active() ? ScreenLock::shown : ScreenLock::not_shown, read);
}

} // namespace orvane::gtk
