/*
 * Builds the panel's parts, starts the tray and pass-through loop, and detaches from the platform
 * at the end.
 */
#include "app/desktop_panel.h"

#include <filesystem>
#include <optional>

namespace orvane {

namespace {

std::optional<std::filesystem::path> config_folder(const Platform& platform) {
    auto folder = platform.config_dir();
    if (!folder) {
        return std::nullopt;
    }
    return *folder;
}

} // namespace

// Members are built in the header's order, and later ones use earlier ones.
DesktopPanel::DesktopPanel(gtk::GtkPlatform& platform)
    : m_platform(platform), m_size_store(config_folder(platform)), m_state(m_size_store.load()),
      m_window_manager(platform, m_state, m_size_store),
      m_tray_actions(platform, m_window_manager) {}

DesktopPanel::~DesktopPanel() {
    // The sink captures `this`, and the platform outlives the panel.
    m_platform.set_tray_tooltip_sink(nullptr);
}

Result<void> DesktopPanel::start() {
    auto tray = gtk::Tray::create(m_tray_actions);
    if (!tray) {
        return tray.error();
    }
    m_tray = std::move(*tray);
    // Set only after m_tray is filled, because the sink dereferences it.
    m_platform.set_tray_tooltip_sink(
        [this](const std::string& text) { m_tray->set_tooltip(text); });
    m_pass_through = std::make_unique<PassThroughLoop>(m_platform);
    return {};
}

void DesktopPanel::floating_window_changed() {
    // Null until `start` succeeds.
    if (m_pass_through) {
        m_pass_through->window_changed();
    }
}

} // namespace orvane
