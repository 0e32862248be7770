#include "commands/shell_commands.h"

#include "commands/device_label.h"
#include "commands/set_unread.h"

#include <string>
#include <utility>

namespace orvane {

namespace {

// The commands whose features have not landed yet say so instead of pretending to work.
Error not_available(std::string_view command) { return fail(std::string(command) + " is not available yet"); }

} // namespace

ShellCommands::ShellCommands(Platform& platform) : m_platform(platform) {}

Result<void> ShellCommands::toggle_panel() { return not_available("toggle_panel"); }

Result<void> ShellCommands::hide_panel() { return not_available("hide_panel"); }

Result<void> ShellCommands::dock_bubble() { return not_available("dock_bubble"); }

Result<void> ShellCommands::set_panel_expanded(bool) { return not_available("set_panel_expanded"); }

Result<void> ShellCommands::resize_panel(const ResizePanelArgs&) { return not_available("resize_panel"); }

Result<void> ShellCommands::set_unread(std::uint32_t count) { return orvane::set_unread(m_platform, count); }

void ShellCommands::save_download(std::string, std::string, SaveDownloadDone done) {
    done(not_available("save_download"));
}

std::string ShellCommands::device_label() { return orvane::device_label(m_platform); }

Result<ActivityRecord> ShellCommands::collect_activity() { return not_available("collect_activity"); }

Result<void> ShellCommands::set_monitoring(bool) { return not_available("set_monitoring"); }

Result<void> ShellCommands::flash_indicator() { return not_available("flash_indicator"); }

} // namespace orvane
