/*
 * Carries out menu entries by id for two callers, the tray and a page. Both paths meet in run(),
 * so an entry does the same thing from either side. They differ in what follows: the tray path
 * writes a failure as an error line, while the page path returns it and, on success, passes a
 * check item's new state to the listener.
 */
#include "core/tray/tray_menu.h"

#include "core/base/error_line.h"

namespace orvane {

namespace {

void report(const Result<void>& result) {
    if (!result) {
        write_error_line(result.error().message);
    }
}

} // namespace

TrayActions::TrayActions(Platform& platform, WindowManager& window_manager)
    : m_platform(platform), m_window_manager(window_manager) {}

bool TrayActions::checked_at_start(std::string_view id) const {
    if (id == "bubble") {
        return true;
    }
    if (id == "autostart") {
        const auto registered = m_platform.autostart_enabled();
        // A failed query reads as unchecked.
        return registered.ok() && *registered;
    }
    return false;
}

void TrayActions::activate(std::string_view id, bool checked) {
    report(run(id, checked));
}

Result<void> TrayActions::run(std::string_view id, bool checked) {
    if (id == "open") {
        return m_window_manager.open_panel();
    }
    if (id == "bubble") {
        return m_window_manager.set_bubble_enabled(checked);
    }
    if (id == "autostart") {
        // The check mark keeps its new state even when this fails; the next start corrects it.
        return m_platform.set_autostart_enabled(checked);
    }
    if (id == "quit") {
        m_platform.quit(0);
        return {};
    }
    // A separator's empty id ends here too, as a failure.
    return fail("the tray menu has no entry " + std::string(id));
}

void TrayActions::set_tray_shown(bool shown) {
    m_tray_shown = shown;
}

void TrayActions::set_check_listener(TrayCheckListener listener) {
    m_check_listener = std::move(listener);
}

TrayMenuView TrayActions::view() const {
    // Asked anew on each call, so the page sees the present registration.
    const auto registered = m_platform.autostart_enabled();
    return {.tray_shown = m_tray_shown,
            .bubble = m_window_manager.bubble_enabled(),
            .autostart = registered.ok() && *registered};
}

Result<void> TrayActions::activate_from_page(std::string_view id, bool checked) {
    auto outcome = run(id, checked);
    const bool check_item = id == "bubble" || id == "autostart";
    // A failed action leaves the tray's mark alone, and calling an unset listener would throw.
    if (outcome && check_item && m_check_listener) {
        m_check_listener(id, checked);
    }
    return outcome;
}

void TrayActions::click(MouseButton button, ButtonState state) {
    // Reacting to both press and release would toggle the panel twice per click.
    if (button == MouseButton::Left && state == ButtonState::Up) {
        report(m_window_manager.toggle_panel());
    }
}

} // namespace orvane
