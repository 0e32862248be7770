#pragma once

#include "core/windows/panel_geometry.h"
#include "core/windows/panel_size_store.h"
#include "core/windows/panel_state.h"
#include "platform/platform.h"
#include "platform/result.h"

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace orvane {

enum class ResizeEnd { Dragging, Done };

// How often a moved panel checks whether the pointer has let go of it.
inline constexpr std::chrono::milliseconds k_panel_release_check_period{100};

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
    // The panel moved: the bubble follows, a grip drag that did not make the move is
    // forgotten, and once the pointer lets go the panel is pushed back inside the work area.
    Result<void> panel_moved();

    Result<void> dock_bubble();
    Result<void> hide_panel();
    Result<void> set_panel_expanded(bool expanded);
    Result<void> resize_panel(const ResizeRequest& request);

    // The tray's "Show Chat Bubble": a shown panel keeps the bubble docked until it closes.
    Result<void> set_bubble_enabled(bool enabled);
    bool bubble_enabled() const { return m_state.bubble_enabled(); }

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
    // Puts the hidden bubble on the dock point of a panel at that position.
    Result<void> dock_bubble_at(const DockedWindows& docked, PhysicalPosition panel_position);
    // Whether the panel stands where the grip drag under way put it; forgets the drag if not.
    bool grip_drag_placed(const Window& panel);
    void keep_inside_once_released();
    Result<void> keep_panel_inside();

    Platform& m_platform;
    PanelState& m_state;
    const PanelSizeStore& m_size_store;
    struct GripDrag {
        ResizeGrip grip;
        // Where the last step put the panel. The windowing system reports moves and resizes
        // late, so the next step starts from here rather than from the window.
        PhysicalRect rect;
        // Every position the drag gave the panel, its start included: a move to any other is
        // someone else's, after which the rectangle no longer holds.
        std::vector<PhysicalPosition> positions;
    };
    std::optional<GripDrag> m_grip_drag;
    bool m_release_check_pending = false;
    // Tasks waiting on a timer hold it weakly, so they do nothing once the manager is gone.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace orvane
