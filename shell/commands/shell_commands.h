#pragma once

#include "core/base/worker_pool.h"
#include "core/dispatch/command_dispatcher.h"
#include "core/windows/window_manager.h"
#include "platform/platform.h"

namespace orvane {

// The thirteen commands over the platform. Each method is a thin call into the function of
// its own file.
class ShellCommands final : public CommandHandlers {
  public:
    ShellCommands(Platform& platform, WindowManager& window_manager, TrayActions& tray_actions);

    Result<void> toggle_panel() override;
    Result<void> hide_panel() override;
    Result<void> dock_bubble() override;
    Result<void> set_panel_expanded(bool expanded) override;
    Result<void> resize_panel(const ResizePanelArgs& args) override;
    Result<void> set_unread(std::uint32_t count) override;
    void save_download(std::string bytes, std::string encoded_file_name,
                       SaveDownloadDone done) override;
    std::string device_label() override;
    Result<ActivityRecord> collect_activity() override;
    Result<void> set_monitoring(bool active) override;
    Result<void> flash_indicator() override;
    TrayMenuView tray_menu() override;
    Result<void> choose_tray_entry(const TrayEntryChoice& choice) override;

  private:
    Platform& m_platform;
    WindowManager& m_window_manager;
    TrayActions& m_tray_actions;
    // Saves run here, off the main loop; two at a time is plenty for a person's downloads.
    WorkerPool m_downloads{2};
};

} // namespace orvane
