#pragma once

// In-memory Platform and Window for unit tests: every call is recorded, every reading is
// settable, and any operation can be made to fail with a chosen text.

#include "platform/platform.h"
#include "support/fake_desktop.h"

#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orvane::testing {

enum class WindowOp {
    is_visible,
    show,
    hide,
    set_focus,
    outer_position,
    outer_size,
    set_position,
    set_size,
    scale_factor,
    current_monitor,
    set_ignore_cursor_events,
    set_input_region,
    start_dragging,
};

enum class PlatformOp {
    monitors,
    primary_monitor,
    cursor_position,
    primary_button_down,
    show_notification,
    open_url,
    reveal_in_folder,
    autostart_enabled,
    set_autostart_enabled,
    config_dir,
    downloads_dir,
};

struct EmittedEvent {
    std::string window;
    std::string event;
    nlohmann::json payload;
};

class FakePlatform;

class FakeWindow final : public Window {
  public:
    FakeWindow(FakePlatform& platform, std::string label);

    std::string_view label() const override { return m_label; }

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
    Result<bool> is_seen() const override { return visible && seen; }
    Result<void> set_ignore_cursor_events(bool ignore) override;
    Result<void> set_input_region(const std::vector<PhysicalRect>& region) override;
    Result<void> start_dragging() override;
    void emit(std::string_view event, const nlohmann::json& payload) override;

    // Makes the operation fail with the text until cleared.
    void fail(WindowOp op, std::string message);
    void clear_failure(WindowOp op);

    // Calls in the order they were made, e.g. "show", "set_position 10,20",
    // "set_ignore_cursor_events true". Failed calls are recorded too.
    std::vector<std::string> calls() const;
    void clear_calls();

    // State, settable directly by tests.
    bool visible = false;
    bool focused = false;
    bool ignores_cursor = false;
    std::optional<std::vector<PhysicalRect>> input_region;
    PhysicalPosition position;
    PhysicalSize size;
    double scale = 1.0;
    std::optional<Monitor> monitor;
    // Whether other windows leave any of it in sight, when shown.
    bool seen = true;

  private:
    std::optional<Error> failure(WindowOp op) const;
    void record(std::string call) const;

    FakePlatform& m_platform;
    std::string m_label;
    std::map<WindowOp, std::string> m_failures;
    mutable std::vector<std::string> m_calls;
    mutable std::mutex m_mutex;
};

class FakePlatform final : public Platform {
  public:
    FakePlatform();

    // Adds a window (visible or not as set on the returned object); labels are unique.
    FakeWindow& add_window(std::string label, PhysicalSize size = {100, 100});
    void remove_window(std::string_view label);
    FakeWindow* fake_window(std::string_view label);

    Window* window(std::string_view label) override;
    Result<std::vector<Monitor>> monitors() const override;
    Result<std::optional<Monitor>> primary_monitor() const override;
    Result<PointerPosition> cursor_position() const override;
    Result<bool> primary_button_down() const override;
    void set_window_event_handler(WindowEventHandler handler) override;
    // Runs the task at once on the calling thread.
    void run_on_main_thread(std::function<void()> task) override;
    // Keeps the task until the test runs it with run_timer.
    void run_after(std::chrono::milliseconds delay, std::function<void()> task) override;
    // Runs the earliest task waiting on a delay; false when none waits.
    bool run_timer();
    void quit(int status) override;
    void set_tray_tooltip(const std::string& text) override;
    void set_badge_count(std::optional<std::uint32_t> count) override;
    NotificationPermission notification_permission() override { return notifications; }
    void show_notification(const NotificationContent& content, NotificationShown shown) override;
    void close_notification(std::uint32_t id) override;
    Result<void> open_url(const std::string& url) override;
    Result<void> reveal_in_folder(const std::vector<std::filesystem::path>& paths) override;
    Result<bool> autostart_enabled() const override;
    Result<void> set_autostart_enabled(bool enabled) override;
    Result<std::filesystem::path> config_dir() const override;
    Result<std::filesystem::path> downloads_dir() const override;
    std::string host_name() const override { return host; }
    void read_activity(const std::function<void(ActivitySource&)>& read) override { read(desktop); }

    // Gives every notification awaiting the desktop its answer; false when none waits.
    bool answer_notifications();

    void fail(PlatformOp op, std::string message);
    void clear_failure(PlatformOp op);

    // Sends a window event to the registered handler as the windowing system would.
    void raise_window_event(std::string_view label, WindowEvent event);

    // Every event emitted to any window, in order.
    std::vector<EmittedEvent> events() const;
    void clear_events();

    // Settable readings.
    std::vector<Monitor> monitor_list;
    // Index into monitor_list; nothing means no primary monitor.
    std::optional<std::size_t> primary_index = 0;
    PointerPosition cursor;
    bool button_down = false;
    bool autostart = false;
    std::filesystem::path config_path = "/nonexistent/config";
    std::filesystem::path downloads_path = "/nonexistent/Downloads";
    std::string host = "testhost";
    FakeDesktop desktop;
    NotificationPermission notifications = NotificationPermission::granted;
    // When set, the desktop answers a notification only when the test calls
    // answer_notifications, as a service on the bus answers after a while.
    bool notifications_answer_later = false;

    // Recorded effects.
    std::optional<int> quit_status;
    std::vector<std::string> tray_tooltips;
    std::vector<std::optional<std::uint32_t>> badge_counts;
    std::vector<NotificationContent> shown_notifications;
    std::vector<std::uint32_t> closed_notifications;
    std::vector<std::function<void()>> unanswered_notifications;
    std::vector<std::string> opened_urls;
    std::vector<std::vector<std::filesystem::path>> revealed;
    int main_thread_tasks = 0;
    // The delays of the tasks waiting in run_after, in the order they were asked for.
    std::vector<std::chrono::milliseconds> timer_delays() const;

  private:
    friend class FakeWindow;
    std::optional<Error> failure(PlatformOp op) const;
    void record_event(std::string_view window, std::string_view event,
                      const nlohmann::json& payload);

    std::vector<std::unique_ptr<FakeWindow>> m_windows;
    std::map<PlatformOp, std::string> m_failures;
    std::vector<EmittedEvent> m_events;
    std::vector<std::pair<std::chrono::milliseconds, std::function<void()>>> m_timers;
    WindowEventHandler m_window_event_handler;
    mutable std::mutex m_mutex;
};

// A monitor at (x, y) of the given physical size whose work area leaves a bar at the top.
Monitor make_monitor(std::string name, PhysicalRect bounds, double scale = 1.0,
                     std::uint32_t top_bar = 0);

} // namespace orvane::testing
