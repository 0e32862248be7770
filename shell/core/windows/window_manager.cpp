/*
 * Places, shows, hides and resizes the panel and keeps the bubble window on its dock point, so
 * that either can take the other's place on screen. Opening works from the bubble to the panel;
 * following, dragging and closing work from the panel back to the bubble. Both directions use the
 * geometry of the size held in the panel state, so that state must change at the right moment
 * between them. The grip drag record and the pending release check are the manager's own shared
 * state, and they decide how a reported move is treated.
 */
#include "core/windows/window_manager.h"

#include "core/base/error_line.h"
#include "core/windows/window_catalogue.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>

namespace orvane {

WindowManager::WindowManager(Platform& platform, PanelState& state,
                             const PanelSizeStore& size_store)
    : m_platform(platform), m_state(state), m_size_store(size_store) {}

Result<Window*> WindowManager::window(std::string_view label) const {
    if (Window* found = m_platform.window(label)) {
        return found;
    }
    return fail(window_not_found(label));
}

// Reads the visibility once together with the window, so a caller decides on a single reading.
Result<WindowManager::PanelWindow> WindowManager::panel_window() const {
    auto panel = window(k_panel_label);
    if (!panel) {
        return panel.error();
    }
    auto visible = (*panel)->is_visible();
    if (!visible) {
        return visible.error();
    }
    return PanelWindow{*panel, *visible};
}

// Three outcomes: an error, an empty optional for a hidden panel, or both windows. The bubble is
// looked up after the visibility test, so a missing bubble is no failure while the panel is
// hidden.
Result<std::optional<WindowManager::DockedWindows>> WindowManager::docked_windows() const {
    auto panel = panel_window();
    if (!panel) {
        return panel.error();
    }
    if (!panel->visible) {
        return std::optional<DockedWindows>{};
    }
    auto bubble = window(k_bubble_label);
    if (!bubble) {
        return bubble.error();
    }
    return std::optional{DockedWindows{panel->window, *bubble}};
}

Result<PhysicalRect> WindowManager::outer_rect(const Window& window) {
    auto position = window.outer_position();
    if (!position) {
        return position.error();
    }
    auto size = window.outer_size();
    if (!size) {
        return size.error();
    }
    return PhysicalRect{*position, *size};
}

// Falls back to the primary monitor when the window is on none, for instance after its screen was
// unplugged. A failed query is returned as it is and does not trigger the fallback.
Result<Monitor> WindowManager::monitor_of(const Window& window) const {
    auto current = window.current_monitor();
    if (!current) {
        return current.error();
    }
    if (*current) {
        return **current;
    }
    auto primary = m_platform.primary_monitor();
    if (!primary) {
        return primary.error();
    }
    if (*primary) {
        return **primary;
    }
    return fail("no monitor found");
}

// Depends on the size the panel state holds at this moment, so the result changes as soon as the
// state is resized or expanded.
Result<PanelGeometry> WindowManager::geometry_for(const Window& bubble) const {
    auto monitor = monitor_of(bubble);
    if (!monitor) {
        return monitor.error();
    }
    const LogicalSize size = m_state.current_size();
    auto bubble_size = bubble.outer_size();
    if (!bubble_size) {
        return bubble_size.error();
    }
    return panel_geometry(size, *monitor, *bubble_size);
}

// Uses the bubble's monitor, not the panel's, since the bubble is the anchor. All readings and the
// placement come before the first change, so a failed reading leaves both windows as they were.
Result<PanelPlacement> WindowManager::place_panel(Window& panel, Window& bubble) {
    auto geometry = geometry_for(bubble);
    if (!geometry) {
        return geometry.error();
    }
    auto monitor = monitor_of(bubble);
    if (!monitor) {
        return monitor.error();
    }
    auto bubble_position = bubble.outer_position();
    if (!bubble_position) {
        return bubble_position.error();
    }
    const PanelPlacement placement = orvane::place_panel(*geometry, *monitor, *bubble_position);
    // The panel is about to stand somewhere the drag did not put it, so the drag's rectangle would
    // be a wrong start for the next step.
    m_grip_drag.reset();
    if (auto resized = panel.set_size(geometry->size); !resized) {
        return resized.error();
    }
    if (auto moved = panel.set_position(placement.panel); !moved) {
        return moved.error();
    }
    if (auto followed = move_bubble(bubble, placement.bubble); !followed) {
        return followed.error();
    }
    return placement;
}

// Leaves the window alone when it is already close enough by bubble_move_needed, which spares
// needless moves while the panel is dragged.
Result<void> WindowManager::move_bubble(Window& bubble, PhysicalPosition target) {
    auto current = bubble.outer_position();
    if (!current) {
        return current.error();
    }
    if (!bubble_move_needed(*current, target)) {
        return {};
    }
    return bubble.set_position(target);
}

Result<void> WindowManager::open_panel() {
    auto panel = panel_window();
    if (!panel) {
        return panel.error();
    }
    if (panel->visible) {
        return panel->window->set_focus();
    }
    auto bubble = window(k_bubble_label);
    if (!bubble) {
        return bubble.error();
    }
    // Placed while still hidden, so the panel does not appear at its old spot first. The page is
    // told last, once the window is shown and focused, and gets the origin computed here.
    auto placement = place_panel(*panel->window, **bubble);
    if (!placement) {
        return placement.error();
    }
    if (auto shown = panel->window->show(); !shown) {
        return shown;
    }
    if (auto focused = panel->window->set_focus(); !focused) {
        return focused;
    }
    panel->window->emit("panel:open",
                        {{"originX", placement->origin_x}, {"originY", placement->origin_y}});
    return {};
}

Result<void> WindowManager::toggle_panel() {
    auto panel = panel_window();
    if (!panel) {
        return panel.error();
    }
    return panel->visible ? close_request() : open_panel();
}

Result<void> WindowManager::close_request() {
    auto panel = window(k_panel_label);
    if (!panel) {
        return panel.error();
    }
    (*panel)->emit("panel:close", nullptr);
    return {};
}

Result<void> WindowManager::dock_bubble_at(const DockedWindows& docked,
                                           PhysicalPosition panel_position) {
    auto geometry = geometry_for(*docked.bubble);
    if (!geometry) {
        return geometry.error();
    }
    // The offset runs from bubble to panel, so docking subtracts it: a panel at x 500 with dx -300
    // puts the bubble at x 800. The coordinates are widened to 64 bits first so the subtraction
    // cannot overflow.
    const PhysicalPosition target{
        to_position(static_cast<double>(std::int64_t{panel_position.x} - geometry->dx)),
        to_position(static_cast<double>(std::int64_t{panel_position.y} - geometry->dy)),
    };
    return move_bubble(*docked.bubble, target);
}

Result<void> WindowManager::bubble_follow() {
    auto docked = docked_windows();
    if (!docked) {
        return docked.error();
    }
    if (!*docked) {
        return {};
    }
    auto panel_position = (*docked)->panel->outer_position();
    if (!panel_position) {
        return panel_position.error();
    }
    return dock_bubble_at(**docked, *panel_position);
}

// Sorts a move into three cases: the grip drag's own, one with the button held, and one already
// finished. The bubble follows in each; only the work-area check differs. A button state that
// cannot be read counts as released.
Result<void> WindowManager::panel_moved() {
    Window* panel = m_platform.window(k_panel_label);
    // Only a drag of the panel itself holds the button and needs the check: the shell's own
    // moves, a grip drag's included, already keep the panel inside. The check would read
    // the window half-way through a grip drag's late reports and push it off its edges.
    const bool resizing = panel != nullptr && grip_drag_placed(*panel);
    if (resizing) {
        return bubble_follow();
    }
    // Some window managers (openbox) report a drag's move only once it has ended, with the
    // button already up: the check is due at once then.
    if (auto held = m_platform.primary_button_down(); held && *held) {
        keep_inside_once_released();
        return bubble_follow();
    }
    if (auto kept = keep_panel_inside(); !kept) {
        return kept;
    }
    return bubble_follow();
}

bool WindowManager::grip_drag_placed(const Window& panel) {
    if (!m_grip_drag) {
        return false;
    }
    auto position = panel.outer_position();
    // Reports come late, so one may show an earlier step: after steps to x 100, 98 and 95, a
    // window still at 98 belongs to the drag. A position that cannot be read ends the drag, and
    // the next step then starts from the window's real rectangle.
    const auto& own = m_grip_drag->positions;
    if (!position || std::find(own.begin(), own.end(), *position) == own.end()) {
        m_grip_drag.reset();
        return false;
    }
    return true;
}

// Polls until the button is up. The pending flag keeps a single timer running however many move
// events arrive: with a release 250 ms after the first move, the checks at 100 and 200 ms wait and
// the one at 300 ms pushes the panel inside.
void WindowManager::keep_inside_once_released() {
    if (m_release_check_pending) {
        return;
    }
    m_release_check_pending = true;
    m_platform.run_after(k_panel_release_check_period, [this, alive = std::weak_ptr(m_alive)] {
        if (alive.expired()) {
            return;
        }
        // Cleared before the button is read, or the call below would see a check still pending and
        // never start the next timer.
        m_release_check_pending = false;
        // A drag holds the button until it ends; a failed read counts as let go.
        if (auto held = m_platform.primary_button_down(); held && *held) {
            keep_inside_once_released();
            return;
        }
        if (auto kept = keep_panel_inside(); !kept) {
            write_error_line(kept.error().message);
        }
    });
}

Result<void> WindowManager::keep_panel_inside() {
    auto docked = docked_windows();
    if (!docked) {
        return docked.error();
    }
    if (!*docked) {
        return {};
    }
    Window& panel = *(*docked)->panel;
    auto rect = outer_rect(panel);
    if (!rect) {
        return rect.error();
    }
    auto monitor = monitor_of(panel);
    if (!monitor) {
        return monitor.error();
    }
    const PhysicalPosition inside = inside_work_area(rect->position, rect->size, *monitor);
    // Nothing to correct, so no move is made; this also lets the move event caused by an earlier
    // push come to rest.
    if (inside == rect->position) {
        return {};
    }
    if (auto moved = panel.set_position(inside); !moved) {
        return moved;
    }
    // The window reports its new place late; the bubble goes to where it was put.
    return dock_bubble_at(**docked, inside);
}

// Hides the bubble only while the panel is shown. If the panel was hidden in the meantime, the
// bubble stays as the way to open it.
Result<void> WindowManager::dock_bubble() {
    auto docked = docked_windows();
    if (!docked) {
        return docked.error();
    }
    if (!*docked) {
        return {};
    }
    return (*docked)->bubble->hide();
}

Result<void> WindowManager::hide_panel() {
    // Must come while the panel is still shown, because following does nothing for a hidden one.
    if (auto followed = bubble_follow(); !followed) {
        return followed;
    }
    auto panel = window(k_panel_label);
    if (!panel) {
        return panel.error();
    }
    // The bubble is shown before the panel is hidden, so a failure here leaves the panel on screen
    // instead of no window at all.
    if (m_state.bubble_enabled()) {
        auto bubble = window(k_bubble_label);
        if (!bubble) {
            return bubble.error();
        }
        if (auto shown = (*bubble)->show(); !shown) {
            return shown;
        }
    }
    return (*panel)->hide();
}

Result<void> WindowManager::set_panel_expanded(bool expanded) {
    // Docks the bubble with the old size's geometry before the state changes. Afterwards the
    // offset would belong to the new size while the window still has the old one, and the panel
    // would be placed from a wrong anchor.
    if (auto followed = bubble_follow(); !followed) {
        return followed;
    }
    m_state.set_expanded(expanded);
    auto docked = docked_windows();
    if (!docked) {
        return docked.error();
    }
    // With a hidden panel just the state changes; the next opening places the panel at the new
    // size.
    if (!*docked) {
        return {};
    }
    auto placement = place_panel(*(*docked)->panel, *(*docked)->bubble);
    if (!placement) {
        return placement.error();
    }
    return {};
}

// Computes each step from where the last one put the panel, stores the limited size, then moves
// the windows in a main-thread task. The state is updated before that task, so its bubble_follow
// uses the new size.
Result<void> WindowManager::resize_panel(const ResizeRequest& request) {
    auto panel = window(k_panel_label);
    if (!panel) {
        return panel.error();
    }
    auto monitor = monitor_of(**panel);
    if (!monitor) {
        return monitor.error();
    }
    // A step with another grip starts a new drag, even if the last one never ended.
    if (m_grip_drag && m_grip_drag->grip != request.grip) {
        m_grip_drag.reset();
    }
    if (!m_grip_drag) {
        auto start = outer_rect(**panel);
        if (!start) {
            return start.error();
        }
        // The start position is listed too, so a grip that changes the size without moving the
        // panel still counts as the drag's own.
        m_grip_drag = GripDrag{request.grip, *start, {start->position}};
    }
    const PhysicalRect current = m_grip_drag->rect;
    const LogicalSize limited = limit_resize(request.size, *monitor, current, request.grip);
    const PanelSizes sizes = m_state.set_current_size(limited);
    const PhysicalRect target =
        resized_panel(limited, monitor->scale_factor, current, request.grip);
    if (request.end == ResizeEnd::Done) {
        m_grip_drag.reset();
    } else {
        m_grip_drag->rect = target;
        m_grip_drag->positions.push_back(target.position);
    }

    // Size, position and bubble follow land together so no frame shows a half-moved panel.
    // The page keeps dragging, so a failure here is only corrected by the next step.
    m_platform.run_on_main_thread([this, target] {
        Window* target_panel = m_platform.window(k_panel_label);
        if (target_panel == nullptr) {
            return;
        }
        (void)target_panel->set_size(target.size);
        (void)target_panel->set_position(target.position);
        (void)bubble_follow();
    });

    // Saved once, when the drag ends, and not at each step.
    if (request.end == ResizeEnd::Done) {
        return m_size_store.save(sizes);
    }
    return {};
}

Result<void> WindowManager::set_bubble_enabled(bool enabled) {
    // Stored first, because hide_panel reads it to decide whether the bubble comes back.
    m_state.set_bubble_enabled(enabled);
    auto bubble = window(k_bubble_label);
    if (!bubble) {
        return bubble.error();
    }
    if (!enabled) {
        return (*bubble)->hide();
    }
    auto panel = panel_window();
    if (!panel) {
        return panel.error();
    }
    // A shown panel stands in for the bubble, so enabling it now takes visible effect when
    // hide_panel runs.
    return panel->visible ? (*bubble)->hide() : (*bubble)->show();
}

} // namespace orvane
