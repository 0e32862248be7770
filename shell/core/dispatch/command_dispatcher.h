#pragma once

#include "core/channel/ipc_protocol.h"
#include "core/monitoring/activity_record.h"
#include "core/tray/tray_menu.h"
#include "platform/result.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace orvane {

struct ResizePanelArgs {
    double width = 0;
    double height = 0;
    bool from_left = false;
    bool from_top = false;
    bool done = false;
};

struct TrayEntryChoice {
    std::string id;
    // A check item's state after the choice flipped it.
    bool checked = false;
};

using SaveDownloadDone = std::function<void(Result<std::string>)>;

// The commands with their arguments decoded; implemented in shell/commands.
class CommandHandlers {
  public:
    virtual ~CommandHandlers() = default;

    virtual Result<void> toggle_panel() = 0;
    virtual Result<void> hide_panel() = 0;
    virtual Result<void> dock_bubble() = 0;
    virtual Result<void> set_panel_expanded(bool expanded) = 0;
    virtual Result<void> resize_panel(const ResizePanelArgs& args) = 0;
    virtual Result<void> set_unread(std::uint32_t count) = 0;
    // Runs off the main thread; `done` is called on the main thread with the saved path.
    // `encoded_file_name` is the x-file-name header as sent (URI-component encoded).
    virtual void save_download(std::string bytes, std::string encoded_file_name,
                               SaveDownloadDone done) = 0;
    virtual std::string device_label() = 0;
    // Never fails once the activity sampler has landed.
    virtual Result<ActivityRecord> collect_activity() = 0;
    virtual Result<void> set_monitoring(bool active) = 0;
    virtual Result<void> flash_indicator() = 0;
    // The tray menu's state, and one of its entries chosen in a page.
    virtual TrayMenuView tray_menu() = 0;
    virtual Result<void> choose_tray_entry(const TrayEntryChoice& choice) = 0;
};

using CommandReply = std::function<void(Result<nlohmann::ordered_json>)>;

enum class DispatchOutcome { Handled, Declined };

// Looks the command up by exact name in the command table, checks that the page of
// `window_label` may call it, decodes and checks its arguments, runs it and hands the
// outcome to `reply` (null for commands that only act). Missing or mistyped arguments are
// refused before the command runs, with a text naming the argument and the command. A name
// outside the table is declined and `reply` is not called.
class CommandDispatcher {
  public:
    explicit CommandDispatcher(CommandHandlers& handlers);

    DispatchOutcome dispatch(const CommandCall& call, std::string_view window_label,
                             const CommandReply& reply);

  private:
    CommandHandlers& m_handlers;
};

// The failure text for a name that is neither a command nor a built-in operation.
Error command_not_found(std::string_view name);

} // namespace orvane
