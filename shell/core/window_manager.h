#pragma once

#include "core/panel_geometry.h"
#include "core/panel_size_store.h"
#include "core/panel_state.h"
#include "platform/platform.h"
#include "platform/result.h"

#include <optional>

namespace orvane {

enum class ResizeEnd { Dragging, Done };

// One step of a grip drag from the panel page, sizes in logical pixels.
struct ResizeRequest {
    LogicalSize size;
    ResizeGrip grip;
    ResizeEnd end = ResizeEnd::Dragging;
};

// The shell's side of the bubble and the panel: the panel opens with its dock point on the
// bubble, the hidden bubble follows the panel, and the bubble comes back where the in-panel
// bubble was. Every operation runs on the main thread.
class WindowManager {
  public:
    WindowManager(Platform& platform, PanelState& state, const PanelSizeStore& size_store);

    // Places and shows the panel and tells its page to play the opening; only focuses a
    // panel that is already shown.
    Result<void> open_panel();
    // Asks a shown panel to close (its page animates, then calls hide_panel); opens a hidden one.
    Result<void> toggle_panel();
    // The page plays its closing animation and then calls hide_panel; nothing is hidden here.
    Result<void> close_request();
    // Keeps the hidden bubble window on the shown panel's dock point.
    Result<void> bubble_follow();

    Result<void> dock_bubble();
    Result<void> hide_panel();
    Result<void> set_panel_expanded(bool expanded);
    Result<void> resize_panel(const ResizeRequest& request);

    // The tray's "Show Chat Bubble": a shown panel keeps the bubble docked until it closes.
    Result<void> set_bubble_enabled(bool enabled);

  private:
    struct PanelWindow {
        Window* window = nullptr;
        bool visible = false;
    };
    // The panel while it is shown, and the bubble docked on it.
    struct DockedWindows {
        Window* panel = nullptr;
        Window* bubble = nullptr;
    };

    Result<Window*> window(std::string_view label) const;
    Result<PanelWindow> panel_window() const;
    // Both windows while the panel is shown; nothing while it is hidden.
    Result<std::optional<DockedWindows>> docked_windows() const;
    static Result<PhysicalRect> outer_rect(const Window& window);
    Result<Monitor> monitor_of(const Window& window) const;
    Result<PanelGeometry> geometry_for(const Window& bubble) const;
    Result<PanelPlacement> place_panel(Window& panel, Window& bubble);
    Result<void> move_bubble(Window& bubble, PhysicalPosition target);

    Platform& m_platform;
    PanelState& m_state;
    const PanelSizeStore& m_size_store;
    // Where the last step of a grip drag put the panel. The windowing system reports moves
    // and resizes late, so the next step starts from here rather than from the window.
    std::optional<PhysicalRect> m_drag_rect;
};

} // namespace orvane
