/*
 * Simulates windows and a desktop in memory. A window operation first records its call, then
 * returns the planted failure if there is one, and otherwise reads or changes the public state.
 * The platform's fallible operations check for a failure first, so their effects are recorded on
 * success alone. Delayed tasks, and notification answers when set to come later, wait in lists
 * until the test releases them. The mutexes guard the private logs, failures and timers, while the
 * public fields are accessed without a lock.
 */
#include "fake_platform.h"

#include <algorithm>
#include <utility>

namespace orvane::testing {

namespace {

std::string bool_text(bool value) {
    return value ? "true" : "false";
}

} // namespace

FakeWindow::FakeWindow(FakePlatform& platform, std::string label)
    : m_platform(platform), m_label(std::move(label)) {}

// Copies the text out under the lock, so the caller holds no reference into the map. The mutex is
// not recursive: calling this or record with m_mutex already held would deadlock.
std::optional<Error> FakeWindow::failure(WindowOp op) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_failures.find(op);
    if (it == m_failures.end())
        return std::nullopt;
    return Error{it->second};
}

void FakeWindow::record(std::string call) const {
    std::lock_guard lock(m_mutex);
    m_calls.push_back(std::move(call));
}

void FakeWindow::fail(WindowOp op, std::string message) {
    std::lock_guard lock(m_mutex);
    // A second failure for the same operation replaces the first text.
    m_failures[op] = std::move(message);
}

void FakeWindow::clear_failure(WindowOp op) {
    std::lock_guard lock(m_mutex);
    m_failures.erase(op);
}

std::vector<std::string> FakeWindow::calls() const {
    std::lock_guard lock(m_mutex);
    return m_calls;
}

void FakeWindow::clear_calls() {
    std::lock_guard lock(m_mutex);
    m_calls.clear();
}

Result<bool> FakeWindow::is_visible() const {
    // Readings are logged as well as changes, so a test comparing the whole of calls() has to
    // count them.
    record("is_visible");
    if (auto error = failure(WindowOp::is_visible))
        return *error;
    return visible;
}

Result<void> FakeWindow::show() {
    record("show");
    // Returning before the assignment leaves visible as it was, so a failed show on a hidden
    // window keeps it hidden.
    if (auto error = failure(WindowOp::show))
        return *error;
    visible = true;
    return {};
}

Result<void> FakeWindow::hide() {
    record("hide");
    if (auto error = failure(WindowOp::hide))
        return *error;
    visible = false;
    return {};
}

Result<void> FakeWindow::set_focus() {
    record("set_focus");
    if (auto error = failure(WindowOp::set_focus))
        return *error;
    // Other windows keep their own focused flag; focus is not moved between them.
    focused = true;
    return {};
}

Result<PhysicalPosition> FakeWindow::outer_position() const {
    record("outer_position");
    if (auto error = failure(WindowOp::outer_position))
        return *error;
    return position;
}

Result<PhysicalSize> FakeWindow::outer_size() const {
    record("outer_size");
    if (auto error = failure(WindowOp::outer_size))
        return *error;
    return size;
}

Result<void> FakeWindow::set_position(PhysicalPosition value) {
    // The requested position is logged even if the call then fails: x -5 and y 40 give
    // "set_position -5,40".
    record("set_position " + std::to_string(value.x) + "," + std::to_string(value.y));
    if (auto error = failure(WindowOp::set_position))
        return *error;
    position = value;
    return {};
}

Result<void> FakeWindow::set_size(PhysicalSize value) {
    record("set_size " + std::to_string(value.width) + "x" + std::to_string(value.height));
    if (auto error = failure(WindowOp::set_size))
        return *error;
    size = value;
    return {};
}

Result<double> FakeWindow::scale_factor() const {
    record("scale_factor");
    if (auto error = failure(WindowOp::scale_factor))
        return *error;
    return scale;
}

Result<std::optional<Monitor>> FakeWindow::current_monitor() const {
    record("current_monitor");
    if (auto error = failure(WindowOp::current_monitor))
        return *error;
    return monitor;
}

Result<void> FakeWindow::set_ignore_cursor_events(bool ignore) {
    record("set_ignore_cursor_events " + bool_text(ignore));
    if (auto error = failure(WindowOp::set_ignore_cursor_events))
        return *error;
    ignores_cursor = ignore;
    return {};
}

Result<void> FakeWindow::set_input_region(const std::vector<PhysicalRect>& region) {
    // The log holds just the number of rectangles, so two give "set_input_region 2"; the
    // rectangles themselves are kept in input_region.
    record("set_input_region " + std::to_string(region.size()));
    if (auto error = failure(WindowOp::set_input_region))
        return *error;
    input_region = region;
    return {};
}

Result<void> FakeWindow::start_dragging() {
    record("start_dragging");
    if (auto error = failure(WindowOp::start_dragging))
        return *error;
    return {};
}

void FakeWindow::emit(std::string_view event, const nlohmann::json& payload) {
    record("emit " + std::string(event));
    // Events go to the platform's log, which gives one order across windows. The window's lock is
    // already released here, so the two mutexes are never held together.
    m_platform.record_event(m_label, event, payload);
}

FakePlatform::FakePlatform() {
    // Matches the default primary_index of 0, so a new platform has a primary monitor at the
    // origin.
    monitor_list.push_back(make_monitor("primary", {{0, 0}, {1920, 1080}}));
}

FakeWindow& FakePlatform::add_window(std::string label, PhysicalSize size) {
    // Adding a label again destroys the earlier window, and references to it become invalid. This
    // must come before the label is moved from.
    remove_window(label);
    auto window = std::make_unique<FakeWindow>(*this, std::move(label));
    window->size = size;
    if (!monitor_list.empty())
        window->monitor = monitor_list.front();
    // Windows are held by pointer, so references returned earlier stay valid when the vector
    // grows.
    m_windows.push_back(std::move(window));
    return *m_windows.back();
}

void FakePlatform::remove_window(std::string_view label) {
    std::erase_if(m_windows, [&](const auto& window) { return window->label() == label; });
}

FakeWindow* FakePlatform::fake_window(std::string_view label) {
    const auto it = std::find_if(m_windows.begin(), m_windows.end(),
                                 [&](const auto& window) { return window->label() == label; });
    return it == m_windows.end() ? nullptr : it->get();
}

Window* FakePlatform::window(std::string_view label) {
    return fake_window(label);
}

std::optional<Error> FakePlatform::failure(PlatformOp op) const {
    std::lock_guard lock(m_mutex);
    const auto it = m_failures.find(op);
    if (it == m_failures.end())
        return std::nullopt;
    return Error{it->second};
}

void FakePlatform::fail(PlatformOp op, std::string message) {
    std::lock_guard lock(m_mutex);
    m_failures[op] = std::move(message);
}

void FakePlatform::clear_failure(PlatformOp op) {
    std::lock_guard lock(m_mutex);
    m_failures.erase(op);
}

Result<std::vector<Monitor>> FakePlatform::monitors() const {
    if (auto error = failure(PlatformOp::monitors))
        return *error;
    return monitor_list;
}

Result<std::optional<Monitor>> FakePlatform::primary_monitor() const {
    if (auto error = failure(PlatformOp::primary_monitor))
        return *error;
    // An index past the end counts as no primary monitor, which is a successful empty result and
    // not an error. Clearing monitor_list is therefore enough, even with primary_index still 0.
    if (!primary_index || *primary_index >= monitor_list.size())
        return std::optional<Monitor>{};
    return std::optional<Monitor>{monitor_list[*primary_index]};
}

Result<PointerPosition> FakePlatform::cursor_position() const {
    if (auto error = failure(PlatformOp::cursor_position))
        return *error;
    return cursor;
}

Result<bool> FakePlatform::primary_button_down() const {
    if (auto error = failure(PlatformOp::primary_button_down))
        return *error;
    return button_down;
}

void FakePlatform::set_window_event_handler(WindowEventHandler handler) {
    m_window_event_handler = std::move(handler);
}

void FakePlatform::raise_window_event(std::string_view label, WindowEvent event) {
    // Runs on the calling thread before returning; with no handler registered the event is
    // dropped.
    if (m_window_event_handler)
        m_window_event_handler(label, event);
}

void FakePlatform::run_on_main_thread(std::function<void()> task) {
    {
        std::lock_guard lock(m_mutex);
        ++main_thread_tasks;
    }
    // Called after the lock is released, because the task may itself call run_after or other
    // methods that take m_mutex.
    task();
}

void FakePlatform::run_after(std::chrono::milliseconds delay, std::function<void()> task) {
    std::lock_guard lock(m_mutex);
    // The delay is stored as a sort key; no time passes here.
    m_timers.emplace_back(delay, std::move(task));
}

bool FakePlatform::run_timer() {
    std::function<void()> task;
    {
        std::lock_guard lock(m_mutex);
        // Picks the smallest requested delay, and among equal ones the task queued first: with 50,
        // 20, 20 the first 20 runs. Waiting tasks do not age, so if that task queues a 30, the 30
        // still runs before the 50.
        const auto earliest = std::min_element(
            m_timers.begin(), m_timers.end(),
            [](const auto& left, const auto& right) { return left.first < right.first; });
        if (earliest == m_timers.end()) {
            return false;
        }
        // The task is taken out and erased before it runs, so it can queue another timer without
        // invalidating the iterator or deadlocking on the mutex.
        task = std::move(earliest->second);
        m_timers.erase(earliest);
    }
    task();
    return true;
}

std::vector<std::chrono::milliseconds> FakePlatform::timer_delays() const {
    std::lock_guard lock(m_mutex);
    std::vector<std::chrono::milliseconds> delays;
    for (const auto& timer : m_timers) {
        delays.push_back(timer.first);
    }
    return delays;
}

void FakePlatform::quit(int status) {
    // The process goes on; a repeated quit overwrites the earlier status.
    quit_status = status;
}

void FakePlatform::set_tray_tooltip(const std::string& text) {
    tray_tooltips.push_back(text);
}

void FakePlatform::set_badge_count(std::optional<std::uint32_t> count) {
    badge_counts.push_back(count);
}

void FakePlatform::show_notification(const NotificationContent& content, NotificationShown shown) {
    // A failure is answered at once, even when notifications_answer_later is set, and uses up no
    // id.
    if (auto error = failure(PlatformOp::show_notification))
        return shown(*error);
    shown_notifications.push_back(content);
    // Ids follow from the size after the push, so the first notification gets 1. Clearing
    // shown_notifications in a test would make ids repeat.
    const auto id = static_cast<std::uint32_t>(shown_notifications.size());
    if (!notifications_answer_later)
        return shown(id);
    unanswered_notifications.push_back([shown = std::move(shown), id] { shown(id); });
}

bool FakePlatform::answer_notifications() {
    // Emptying the list first lets an answer show another notification: that one lands in the
    // fresh list and waits for the next call, and the loop's own vector stays untouched.
    const auto answers = std::exchange(unanswered_notifications, {});
    for (const auto& answer : answers)
        answer();
    return !answers.empty();
}

void FakePlatform::close_notification(std::uint32_t id) {
    closed_notifications.push_back(id);
}

Result<void> FakePlatform::open_url(const std::string& url) {
    if (auto error = failure(PlatformOp::open_url))
        return *error;
    opened_urls.push_back(url);
    return {};
}

Result<void> FakePlatform::reveal_in_folder(const std::vector<std::filesystem::path>& paths) {
    if (auto error = failure(PlatformOp::reveal_in_folder))
        return *error;
    revealed.push_back(paths);
    return {};
}

Result<bool> FakePlatform::autostart_enabled() const {
    if (auto error = failure(PlatformOp::autostart_enabled))
        return *error;
    return autostart;
}

Result<void> FakePlatform::set_autostart_enabled(bool enabled) {
    if (auto error = failure(PlatformOp::set_autostart_enabled))
        return *error;
    autostart = enabled;
    return {};
}

Result<std::filesystem::path> FakePlatform::config_dir() const {
    if (auto error = failure(PlatformOp::config_dir))
        return *error;
    return config_path;
}

Result<std::filesystem::path> FakePlatform::downloads_dir() const {
    if (auto error = failure(PlatformOp::downloads_dir))
        return *error;
    return downloads_path;
}

void FakePlatform::record_event(std::string_view window, std::string_view event,
                                const nlohmann::json& payload) {
    std::lock_guard lock(m_mutex);
    // The views are copied into strings, so an event outlives its window and the caller's buffers.
    m_events.push_back({std::string(window), std::string(event), payload});
}

std::vector<EmittedEvent> FakePlatform::events() const {
    std::lock_guard lock(m_mutex);
    return m_events;
}

void FakePlatform::clear_events() {
    std::lock_guard lock(m_mutex);
    m_events.clear();
}

Monitor make_monitor(std::string name, PhysicalRect bounds, double scale, std::uint32_t top_bar) {
    PhysicalRect work = bounds;
    work.position.y += static_cast<std::int32_t>(top_bar);
    // Capping the bar at the height keeps the unsigned subtraction from wrapping. For a 1920x1080
    // monitor at the origin, a bar of 30 gives a work area at y 30 with height 1050; a bar of 2000
    // gives height 0.
    work.size.height -= std::min(top_bar, work.size.height);
    return Monitor{std::move(name), bounds, work, scale};
}

} // namespace orvane::testing
