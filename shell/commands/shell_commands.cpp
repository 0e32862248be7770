#include "commands/shell_commands.h"

#include "commands/device_label.h"
#include "commands/monitoring.h"
#include "commands/resize_panel.h"
#include "commands/save_download.h"
#include "commands/set_unread.h"

#include <utility>

namespace orvane {

ShellCommands::ShellCommands(Platform& platform, WindowManager& window_manager,
                             TrayActions& tray_actions)
    : m_platform(platform), m_window_manager(window_manager), m_tray_actions(tray_actions) {}

Result<void> ShellCommands::toggle_panel() {
    return m_window_manager.toggle_panel();
}

Result<void> ShellCommands::hide_panel() {
    return m_window_manager.hide_panel();
}

Result<void> ShellCommands::dock_bubble() {
    return m_window_manager.dock_bubble();
}

Result<void> ShellCommands::set_panel_expanded(bool expanded) {
    return m_window_manager.set_panel_expanded(expanded);
}

Result<void> ShellCommands::resize_panel(const ResizePanelArgs& args) {
    return m_window_manager.resize_panel(resize_request(args));
}

Result<void> ShellCommands::set_unread(std::uint32_t count) {
    return orvane::set_unread(m_platform, count);
}

void ShellCommands::save_download(std::string bytes, std::string encoded_file_name,
                                  SaveDownloadDone done) {
    orvane::save_download(m_platform, m_downloads, std::move(bytes), encoded_file_name,
                          std::move(done));
}

std::string ShellCommands::device_label() {
    return orvane::device_label(m_platform);
}

Result<ActivityRecord> ShellCommands::collect_activity() {
    return orvane::collect_activity(m_platform);
}

Result<void> ShellCommands::set_monitoring(bool active) {
    return orvane::set_monitoring(m_platform, active);
}

Result<void> ShellCommands::flash_indicator() {
    return orvane::flash_indicator(m_platform);
}

TrayMenuView ShellCommands::tray_menu() {
    return m_tray_actions.view();
}

Result<void> ShellCommands::choose_tray_entry(const TrayEntryChoice& choice) {
    return m_tray_actions.activate_from_page(choice.id, choice.checked);
}

} // namespace orvane
