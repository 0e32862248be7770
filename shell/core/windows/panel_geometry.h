#pragma once

#include "core/windows/panel_state.h"
#include "platform/geometry.h"

#include <cstdint>

namespace orvane {

// Logical-to-physical conversions: round half away from zero; positions saturate to the
// signed 32-bit range, sizes clamp to the unsigned one; not-a-number gives 0.
std::int32_t to_position(double value);
std::uint32_t to_size(double value);

// The dock point is the centre of the bubble drawn inside the panel, this far in from the
// panel's right and bottom edges (logical pixels).
inline constexpr double k_dock_inset_right = 42.0;
inline constexpr double k_dock_inset_bottom = 46.0;
// Gap kept between the panel and the work area's edges (logical pixels).
inline constexpr double k_work_area_margin = 8.0;
// The smallest panel a resize may produce (logical pixels).
inline constexpr LogicalSize k_minimum_panel_size{384.0, 560.0};

// The panel's physical size and its offset from the bubble window's position that puts the
// panel's dock point on the bubble's centre.
struct PanelGeometry {
    PhysicalSize size;
    std::int32_t dx = 0;
    std::int32_t dy = 0;
    bool operator==(const PanelGeometry&) const = default;
};

// `size` is the current mode's logical size; it is cut to the work area but never grown.
PanelGeometry panel_geometry(LogicalSize size, const Monitor& monitor, PhysicalSize bubble_size);

struct PanelPlacement {
    PhysicalPosition panel;
    // Where the bubble window goes so it stays on the dock point of a panel pushed inward.
    PhysicalPosition bubble;
    // The dock point in the panel's logical pixels, where the opening animation starts.
    double origin_x = 0;
    double origin_y = 0;
};

// The position nearest to `wanted` that keeps a panel of that size inside the work area with
// the margin; a panel too large for it goes to the margin at the top left.
PhysicalPosition inside_work_area(PhysicalPosition wanted, PhysicalSize size,
                                  const Monitor& monitor);

// Puts the panel at the bubble, then pushes it inside the work area with the margin.
PanelPlacement place_panel(const PanelGeometry& geometry, const Monitor& monitor,
                           PhysicalPosition bubble_position);

// The bubble window moves only when the target is more than 1 physical pixel away on at
// least one axis, so rounding noise never makes it jitter.
bool bubble_move_needed(PhysicalPosition current, PhysicalPosition target);

// Which edge a resize grip moves; the opposite edge stays in place.
enum class HorizontalEdge { Right, Left };
enum class VerticalEdge { Bottom, Top };

struct ResizeGrip {
    HorizontalEdge horizontal = HorizontalEdge::Right;
    VerticalEdge vertical = VerticalEdge::Bottom;
    bool operator==(const ResizeGrip&) const = default;
};

// The logical size a resize ends at: whole pixels, at least the minimum, and no further than
// the margin before the work area's edge on the moving side (the minimum wins over that).
LogicalSize limit_resize(LogicalSize requested, const Monitor& monitor, PhysicalRect panel,
                         ResizeGrip grip);

// The panel's new physical rectangle for a limited logical size, keeping the fixed edges.
PhysicalRect resized_panel(LogicalSize size, double scale, PhysicalRect panel, ResizeGrip grip);

} // namespace orvane
