#pragma once

#include "activity_source.h"
#include "geometry.h"
#include "result.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace orvane {

// One top-level window with its webview. Every call happens on the main thread; the
// pass-through loop reaches windows through Platform::run_on_main_thread.
class Window {
  public:
    virtual ~Window() = default;

    virtual std::string_view label() const = 0;

    virtual Result<bool> is_visible() const = 0;
    virtual Result<void> show() = 0;
    virtual Result<void> hide() = 0;
    virtual Result<void> set_focus() = 0;

    virtual Result<PhysicalPosition> outer_position() const = 0;
    virtual Result<PhysicalSize> outer_size() const = 0;
    virtual Result<void> set_position(PhysicalPosition position) = 0;
    virtual Result<void> set_size(PhysicalSize size) = 0;
    virtual Result<double> scale_factor() const = 0;
    // The window's current monitor; nothing when the windowing layer cannot tell.
    virtual Result<std::optional<Monitor>> current_monitor() const = 0;
    // Whether any of the window can be seen: false while it is hidden, fully covered by
    // other windows or outside every output. A change raises WindowEvent::sight_changed.
    virtual Result<bool> is_seen() const = 0;

    // On: pointer events pass through the window to whatever lies beneath.
    virtual Result<void> set_ignore_cursor_events(bool ignore) = 0;
    // Pointer events reach the window only inside these rectangles (window coordinates) and
    // pass through it elsewhere. Fails where the windowing system cannot shape input.
    virtual Result<void> set_input_region(const std::vector<PhysicalRect>& region) = 0;
    virtual Result<void> start_dragging() = 0;

    // Delivers an event to this window's page only.
    virtual void emit(std::string_view event, const nlohmann::json& payload) = 0;
};

// Window events the shell reacts to. The backend itself always refuses a close request, so
// no window of the catalogue is ever destroyed while the application runs.
// shown_or_resized: the window reached the screen or changed size.
// sight_changed: the window may have come into sight or gone out of it (Window::is_seen).
enum class WindowEvent { close_requested, moved, shown_or_resized, sight_changed };

using WindowEventHandler = std::function<void(std::string_view label, WindowEvent event)>;

// Whether the desktop shows this program's notifications. `undecided`: the person has still
// to be asked.
enum class NotificationPermission { granted, denied, undecided };

// Receives a notification's id once the desktop has taken it, or the refusal.
using NotificationShown = std::function<void(Result<std::uint32_t>)>;

// button: a labelled button; reply: a text field whose text comes back with the action,
// offered only where the desktop can take a reply inside the notification.
enum class NotificationActionKind { button, reply };

// What a page offers to do with a notification besides opening it.
struct NotificationAction {
    std::string id;
    std::string title;
    NotificationActionKind kind = NotificationActionKind::button;
};

// One desktop notification as a page asks for it.
struct NotificationContent {
    std::string title;
    std::string body;
    // An image file's bytes shown as its icon; empty: the program's icon.
    std::string icon;
    std::vector<NotificationAction> actions;
};

// What the portable shell needs from the windowing system and the desktop around it.
class Platform {
  public:
    virtual ~Platform() = default;

    // The live window of that label, or nullptr.
    virtual Window* window(std::string_view label) = 0;

    virtual Result<std::vector<Monitor>> monitors() const = 0;
    virtual Result<std::optional<Monitor>> primary_monitor() const = 0;
    virtual Result<PointerPosition> cursor_position() const = 0;
    // Whether the pointer's primary button is held down, as while a window is being dragged.
    virtual Result<bool> primary_button_down() const = 0;

    virtual void set_window_event_handler(WindowEventHandler handler) = 0;

    // Runs the task on the main thread: at once when called there, otherwise queued for the
    // main loop; a queued task that the loop does not reach before it ends never runs. Safe to
    // call from any thread.
    virtual void run_on_main_thread(std::function<void()> task) = 0;
    // Runs the task on the main thread once the delay has passed. Call on the main thread.
    virtual void run_after(std::chrono::milliseconds delay, std::function<void()> task) = 0;
    virtual void quit(int status) = 0;

    // Tray and application badge; both are no-ops where the desktop has neither.
    virtual void set_tray_tooltip(const std::string& text) = 0;
    virtual void set_badge_count(std::optional<std::uint32_t> count) = 0;

    // Desktop notifications carry the program's name and icon; a click on one opens the panel.
    virtual NotificationPermission notification_permission() = 0;
    // Shows the notification without waiting for the desktop: `shown` gets the id that names
    // it to close_notification, or the refusal, when the desktop answers.
    virtual void show_notification(const NotificationContent& content, NotificationShown shown) = 0;
    virtual void close_notification(std::uint32_t id) = 0;

    // Opens an http or https URL with the user's default handler.
    virtual Result<void> open_url(const std::string& url) = 0;
    virtual Result<void> reveal_in_folder(const std::vector<std::filesystem::path>& paths) = 0;

    virtual Result<bool> autostart_enabled() const = 0;
    virtual Result<void> set_autostart_enabled(bool enabled) = 0;

    // Folders: $XDG_CONFIG_HOME/<identifier> and the user's Downloads folder.
    virtual Result<std::filesystem::path> config_dir() const = 0;
    virtual Result<std::filesystem::path> downloads_dir() const = 0;

    virtual std::string host_name() const = 0;
    // Hands `read` a view of the desktop for one activity reading; the view is valid only
    // during the call.
    virtual void read_activity(const std::function<void(ActivitySource&)>& read) = 0;
};

} // namespace orvane
