/*
 * Keeps the panel and bubble windows in step. Opening derives the panel's place from the bubble;
 * while the panel is shown, bubble_follow() works the other way and derives the bubble's place
 * from the panel. Size and bubble choice live in the shared PanelState, so they hold while windows
 * are hidden. Operations stop at the first failure and return it, leaving earlier steps applied.
 */
#include "core/window_manager.h"

#include "core/window_catalogue.h"

#include <nlohmann/json.hpp>

#include <string>

namespace orvane {

// All three are kept by reference and must outlive the manager.
WindowManager::WindowManager(Platform& platform, PanelState& state,
                             const PanelSizeStore& size_store)
    : m_platform(platform), m_state(state), m_size_store(size_store) {}

Result<Window*> WindowManager::window(std::string_view label) const {
    if (Window* found = m_platform.window(label)) {
        return found;
    }
    return fail(window_not_found(label));
}

// Reads the visibility together with the pointer, so a caller decides on one answer.
Result<WindowManager::PanelWindow> WindowManager::panel_window() const {
    auto panel = window(panel_label);
    if (!panel) {
        return panel.error();
    }
    auto visible = (*panel)->is_visible();
    if (!visible) {
        return visible.error();
    }
    return PanelWindow{*panel, *visible};
}

// Callers test twice: the Result for a failure, then the optional for a hidden panel. A hidden
// panel returns before the bubble is looked up, so a missing bubble is no error then.
Result<std::optional<WindowManager::DockedWindows>> WindowManager::docked_windows() const {
    auto panel = panel_window();
    if (!panel) {
        return panel.error();
    }
    if (!panel->visible) {
        return std::optional<DockedWindows>{};
    }
    auto bubble = window(bubble_label);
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

// Falls back to the primary monitor when the window reports none, and fails only when there is no
// primary either.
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

Result<PanelGeometry> WindowManager::geometry_for(const Window& bubble) const {
    auto monitor = monitor_of(bubble);
    if (!monitor) {
        return monitor.error();
    }
    // The size comes from the state, not from the panel window, so the geometry is right before
    // the panel has been resized to it.
    const LogicalSize size = m_state.current_size();
    auto bubble_size = bubble.outer_size();
    if (!bubble_size) {
        return bubble_size.error();
    }
    return panel_geometry(size, *monitor, *bubble_size);
}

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
    // The qualifier is needed because the member of the same name hides the free function.
    const PanelPlacement placement = orvane::place_panel(*geometry, *monitor, *bubble_position);
    // The panel is about to get a new place, so a remembered drag rectangle would make the next
    // resize start from the wrong spot.
    m_drag_rect.reset();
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
    auto bubble = window(bubble_label);
    if (!bubble) {
        return bubble.error();
    }
    // Placed while still hidden, so the panel does not appear at its old position and then jump.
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
    // Sent only once the panel is shown and focused; an earlier failure means the page is not told
    // to play the opening.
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
    auto panel = window(panel_label);
    if (!panel) {
        return panel.error();
    }
    (*panel)->emit("panel:close", nullptr);
    return {};
}

Result<void> WindowManager::bubble_follow() {
    auto docked = docked_windows();
    if (!docked) {
        return docked.error();
    }
    if (!*docked) {
        return {};
    }
    auto geometry = geometry_for(*(*docked)->bubble);
    if (!geometry) {
        return geometry.error();
    }
    auto panel_position = (*docked)->panel->outer_position();
    if (!panel_position) {
        return panel_position.error();
    }
    // Reverses the docking offset: with the panel at x 1000 and dx 300, the bubble goes to x 700.
    // Widening to 64 bits first keeps the subtraction from overflowing a narrower coordinate type.
    const PhysicalPosition target{
        to_position(static_cast<double>(std::int64_t{panel_position->x} - geometry->dx)),
        to_position(static_cast<double>(std::int64_t{panel_position->y} - geometry->dy)),
    };
    return move_bubble(*(*docked)->bubble, target);
}

// Does nothing while the panel is hidden, so the bubble is not taken away with no panel to stand
// in for it.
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
    // Must come before the panel is hidden, because bubble_follow() does nothing for a hidden
    // panel and the bubble would reappear at an outdated place.
    if (auto followed = bubble_follow(); !followed) {
        return followed;
    }
    auto panel = window(panel_label);
    if (!panel) {
        return panel.error();
    }
    // A switched-off bubble stays hidden. Otherwise it is shown before the panel hides, so if
    // showing it fails the panel is still there.
    if (m_state.bubble_enabled()) {
        auto bubble = window(bubble_label);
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
    // Runs before the state changes: the dock point is computed from the current size, and the
    // bubble must sit on the old one to serve as the anchor for placing the panel again below.
    if (auto followed = bubble_follow(); !followed) {
        return followed;
    }
    // Recorded even while the panel is hidden; the next opening reads its size from this state.
    m_state.set_expanded(expanded);
    auto docked = docked_windows();
    if (!docked) {
        return docked.error();
    }
    if (!*docked) {
        return {};
    }
    auto placement = place_panel(*(*docked)->panel, *(*docked)->bubble);
    if (!placement) {
        return placement.error();
    }
    return {};
}

Result<void> WindowManager::resize_panel(const ResizeRequest& request) {
    auto panel = window(panel_label);
    if (!panel) {
        return panel.error();
    }
    auto monitor = monitor_of(**panel);
    if (!monitor) {
        return monitor.error();
    }
    // The first step of a drag measures the window; later steps build on the previous step's
    // target.
    auto current = m_drag_rect ? Result<PhysicalRect>{*m_drag_rect} : outer_rect(**panel);
    if (!current) {
        return current.error();
    }
    const LogicalSize limited = limit_resize(request.size, *monitor, *current, request.grip);
    // The limited size is stored, not the requested one, and the returned sizes are what the final
    // step saves.
    const PanelSizes sizes = m_state.set_current_size(limited);
    const PhysicalRect target =
        resized_panel(limited, monitor->scale_factor, *current, request.grip);
    // The last step clears the rectangle, so the next drag measures the window again.
    m_drag_rect = request.end == ResizeEnd::Done ? std::nullopt : std::optional{target};

    // Size, position and bubble follow land together so no frame shows a half-moved panel.
    // The page keeps dragging, so a failure here is only corrected by the next step.
    m_platform.run_on_main_thread([this, target] {
        // Looked up again because the panel may be gone by the time this task runs.
        Window* target_panel = m_platform.window(panel_label);
        if (target_panel == nullptr) {
            return;
        }
        (void)target_panel->set_size(target.size);
        (void)target_panel->set_position(target.position);
        (void)bubble_follow();
    });

    // Only the end of a drag writes to the store, and a failed save is returned to the caller.
    if (request.end == ResizeEnd::Done) {
        return m_size_store.save(sizes);
    }
    return {};
}

Result<void> WindowManager::set_bubble_enabled(bool enabled) {
    // Stored before any window is touched, so hide_panel() honours the choice even if a step below
    // fails.
    m_state.set_bubble_enabled(enabled);
    auto bubble = window(bubble_label);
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
    // With the panel shown the bubble stays hidden for now; hide_panel() reads the stored choice
    // and brings it back.
    return panel->visible ? (*bubble)->hide() : (*bubble)->show();
}

} // namespace orvane
