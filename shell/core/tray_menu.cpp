/*
 * Turns tray entry ids and mouse clicks into calls on the window manager and the platform. The
 * handlers return nothing, so a failed result ends in report() as an error line.
 */
#include "core/tray_menu.h"

#include "core/error_line.h"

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
        // The query must have succeeded before its value is read; a failure counts as unchecked.
        return registered.ok() && *registered;
    }
    return false;
}

// An id that matches no branch is ignored without an error line.
void TrayActions::activate(std::string_view id, bool checked) {
    if (id == "open") {
        report(m_window_manager.open_panel());
    } else if (id == "bubble") {
        report(m_window_manager.set_bubble_enabled(checked));
    } else if (id == "autostart") {
        // The check mark keeps its new state even when this fails; the next start corrects it.
        report(m_platform.set_autostart_enabled(checked));
    } else if (id == "quit") {
        m_platform.quit(0);
    }
}

void TrayActions::click(MouseButton button, ButtonState state) {
    // Only the release counts, so one click toggles once.
    if (button == MouseButton::Left && state == ButtonState::Up) {
        report(m_window_manager.toggle_panel());
    }
}

} // namespace orvane
