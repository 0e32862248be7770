#pragma once

#include "gtk/desktop_notifications.h"
#include "gtk/launcher_badge.h"
#include "gtk/screen_lock_watch.h"
#include "gtk/web_context.h"
#include "gtk/web_window.h"
#include "gtk/x11_desktop_watch.h"
#include "platform/platform.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace orvane::gtk {

// The Platform on GTK 3, WebKitGTK 4.1 and X11. Lives on the main thread; only
// run_on_main_thread may be called from elsewhere.
class GtkPlatform final : public Platform {
  public:
    GtkPlatform();
    ~GtkPlatform() override;

    // Creates the catalogue's windows in order; the first webview's web process is shared
    // by the others. Nothing is shown or loaded yet.
    void create_windows(WebContext& context, const std::vector<std::string>& user_scripts,
                        const std::string& page_origin, DeveloperTools developer_tools);
    // Loads every page and shows the windows the catalogue shows at start.
    void start_windows();

    // Runs the task once the main loop runs.
    void when_loop_ready(std::function<void()> task);

    // Runs the main loop until quit; returns the quit status.
    int run();

    // The tray, once built, receives the tooltip texts.
    void set_tray_tooltip_sink(std::function<void(const std::string&)> sink);
    // Called when the person clicks one of the program's notifications.
    void set_notification_click_handler(std::function<void()> handler);

    Window* window(std::string_view label) override;
    WebWindow* web_window(std::string_view label);

    Result<std::vector<Monitor>> monitors() const override;
    Result<std::optional<Monitor>> primary_monitor() const override;
    Result<PointerPosition> cursor_position() const override;
    Result<bool> primary_button_down() const override;
    void set_window_event_handler(WindowEventHandler handler) override;
    void run_on_main_thread(std::function<void()> task) override;
    void run_after(std::chrono::milliseconds delay, std::function<void()> task) override;
    void quit(int status) override;
    void set_tray_tooltip(const std::string& text) override;
    void set_badge_count(std::optional<std::uint32_t> count) override;
    NotificationPermission notification_permission() override;
    void show_notification(const NotificationContent& content, NotificationShown shown) override;
    void close_notification(std::uint32_t id) override;
    Result<void> open_url(const std::string& url) override;
    Result<void> reveal_in_folder(const std::vector<std::filesystem::path>& paths) override;
    Result<bool> autostart_enabled() const override;
    Result<void> set_autostart_enabled(bool enabled) override;
    Result<std::filesystem::path> config_dir() const override;
    Result<std::filesystem::path> downloads_dir() const override;
    std::string host_name() const override;
    void read_activity(const std::function<void(ActivitySource&)>& read) override;

  private:
    // A click on a notification shows the panel, where its page opens the conversation; an
    // action the page does in the panel as it stays hidden.
    void notification_activated(std::uint32_t id, const NotificationActivation& activation);
    // Windows came and went, or the screen saver or lock screen changed: which of ours are
    // in sight may have changed.
    void follow_desktop(DesktopChange change);

    std::vector<std::unique_ptr<WebWindow>> m_windows;
    WindowEventHandler m_window_events;
    std::function<void(const std::string&)> m_tray_tooltip;
    LauncherBadge m_launcher_badge;
    std::function<void()> m_notification_click;
    DesktopNotifications m_notifications{
        [this](std::uint32_t id, const NotificationActivation& activation) {
            notification_activated(id, activation);
        }};
    std::optional<int> m_quit_status;
    // Read and written on the main thread only; queued tasks hold it past the platform.
    std::shared_ptr<bool> m_loop_running = std::make_shared<bool>(false);
    std::thread::id m_main_thread = std::this_thread::get_id();
    // After the windows, so they go first: their reports reach the windows.
    X11DesktopWatch m_desktop_watch{gdk_display_get_default(),
                                    [this](DesktopChange change) { follow_desktop(change); }};
    ScreenLockWatch m_lock_watch{[this] { follow_desktop({.screen_saver = true}); }};
};

} // namespace orvane::gtk
