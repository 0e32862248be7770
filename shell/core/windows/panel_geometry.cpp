/*
 * Computes the panel's size and position and the bubble's matching position, turning logical sizes
 * into physical pixels. panel_geometry gives a size and an offset from the bubble; place_panel
 * adds that offset, pushes the panel inside the work area and takes the offset off again to get
 * the bubble's target. For a resize, limit_resize bounds the requested logical size, and
 * resized_panel turns a logical size into a rectangle. Nothing is stored between calls, so the
 * caller passes in the current rectangles and monitor.
 */
#include "core/windows/panel_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace orvane {

namespace {

double right_edge(const PhysicalRect& rect) {
    return static_cast<double>(rect.position.x) + static_cast<double>(rect.size.width);
}

double bottom_edge(const PhysicalRect& rect) {
    return static_cast<double>(rect.position.y) + static_cast<double>(rect.size.height);
}

// Clamps a position between low and high; a high below low gives low.
std::int32_t clamp_between(std::int64_t value, std::int64_t low, std::int64_t high) {
    // std::clamp is undefined when high is below low, which happens when the panel and its margins
    // exceed the work area.
    high = std::max(high, low);
    return to_position(static_cast<double>(std::clamp(value, low, high)));
}

} // namespace

std::int32_t to_position(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double rounded = std::round(value);
    // The limits are tested before the cast, since casting a double outside the range is
    // undefined; infinities end here too.
    if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) {
        return std::numeric_limits<std::int32_t>::min();
    }
    if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
        return std::numeric_limits<std::int32_t>::max();
    }
    return static_cast<std::int32_t>(rounded);
}

std::uint32_t to_size(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    const double rounded = std::round(value);
    if (rounded <= 0) {
        return 0;
    }
    if (rounded >= static_cast<double>(std::numeric_limits<std::uint32_t>::max())) {
        return std::numeric_limits<std::uint32_t>::max();
    }
    return static_cast<std::uint32_t>(rounded);
}

PanelGeometry panel_geometry(LogicalSize size, const Monitor& monitor, PhysicalSize bubble_size) {
    const double s = monitor.scale_factor;
    const PhysicalSize& area = monitor.work_area.size;
    // At scale 1.5 a work area 1920 wide allows 1920 - 24 = 1896. A logical width of 424 fits and
    // gives 636, while 1400 would need 2100 and is cut to 1896.
    const double width =
        std::min(size.width * s, static_cast<double>(area.width) - 2 * k_work_area_margin * s);
    const double height =
        std::min(size.height * s, static_cast<double>(area.height) - 2 * k_work_area_margin * s);

    PanelGeometry geometry;
    geometry.size = {to_size(width), to_size(height)};
    // Uses the rounded width in geometry.size, so the offset fits the size the panel really gets.
    // A 72 px bubble and a 424 px panel at scale 1 give 36 + 42 - 424 = -346, so the panel starts
    // 346 px left of the bubble.
    geometry.dx = to_position(bubble_size.width / 2.0 + k_dock_inset_right * s -
                              static_cast<double>(geometry.size.width));
    geometry.dy = to_position(bubble_size.height / 2.0 + k_dock_inset_bottom * s -
                              static_cast<double>(geometry.size.height));
    return geometry;
}

PhysicalPosition inside_work_area(PhysicalPosition wanted, PhysicalSize size,
                                  const Monitor& monitor) {
    const PhysicalRect& area = monitor.work_area;
    const std::int64_t margin = to_position(k_work_area_margin * monitor.scale_factor);

    const std::int64_t low_x = std::int64_t{area.position.x} + margin;
    // The position is widened first, so the sum is signed 64-bit and an oversized panel gives a
    // high below low, not a wrapped value.
    const std::int64_t high_x =
        std::int64_t{area.position.x} + area.size.width - size.width - margin;
    const std::int64_t low_y = std::int64_t{area.position.y} + margin;
    const std::int64_t high_y =
        std::int64_t{area.position.y} + area.size.height - size.height - margin;
    return {clamp_between(wanted.x, low_x, high_x), clamp_between(wanted.y, low_y, high_y)};
}

PanelPlacement place_panel(const PanelGeometry& geometry, const Monitor& monitor,
                           PhysicalPosition bubble_position) {
    const double s = monitor.scale_factor;
    const PhysicalPosition at_bubble{
        to_position(static_cast<double>(std::int64_t{bubble_position.x} + geometry.dx)),
        to_position(static_cast<double>(std::int64_t{bubble_position.y} + geometry.dy)),
    };

    PanelPlacement placement;
    placement.panel = inside_work_area(at_bubble, geometry.size, monitor);
    // Taking the same offset off the final panel position gives the bubble's own position back
    // when nothing was pushed. A panel pushed 50 px right moves the bubble's target 50 px right as
    // well.
    placement.bubble.x =
        to_position(static_cast<double>(std::int64_t{placement.panel.x} - geometry.dx));
    placement.bubble.y =
        to_position(static_cast<double>(std::int64_t{placement.panel.y} - geometry.dy));
    // Dividing by the scale returns to logical pixels, so the scale must not be zero. A 636 px
    // panel at 1.5 gives (636 - 63) / 1.5 = 382.
    placement.origin_x = (geometry.size.width - k_dock_inset_right * s) / s;
    placement.origin_y = (geometry.size.height - k_dock_inset_bottom * s) / s;
    return placement;
}

bool bubble_move_needed(PhysicalPosition current, PhysicalPosition target) {
    // Differences are taken in 64 bits, as two positions at opposite ends of the 32-bit range
    // would overflow.
    const std::int64_t dx = std::int64_t{target.x} - current.x;
    const std::int64_t dy = std::int64_t{target.y} - current.y;
    return std::llabs(dx) > 1 || std::llabs(dy) > 1;
}

LogicalSize limit_resize(LogicalSize requested, const Monitor& monitor, PhysicalRect panel,
                         ResizeGrip grip) {
    const double s = monitor.scale_factor;
    const PhysicalRect& area = monitor.work_area;
    const double margin = k_work_area_margin * s;

    // Measures from the edge that stays put to the margin on the moving side. With a left grip, a
    // right edge at 1800, a work area starting at 0 and scale 1.5, this is (1800 - 12) / 1.5 =
    // 1192.
    const double largest_width =
        grip.horizontal == HorizontalEdge::Left
            ? (right_edge(panel) - (area.position.x + margin)) / s
            : ((area.position.x + static_cast<double>(area.size.width) - margin) -
               panel.position.x) /
                  s;
    const double largest_height =
        grip.vertical == VerticalEdge::Top
            ? (bottom_edge(panel) - (area.position.y + margin)) / s
            : ((area.position.y + static_cast<double>(area.size.height) - margin) -
               panel.position.y) /
                  s;

    // fmax/fmin treat a not-a-number request as absent, so it yields the floor.
    return {
        std::round(std::fmin(std::fmax(largest_width, k_minimum_panel_size.width),
                             std::fmax(requested.width, k_minimum_panel_size.width))),
        std::round(std::fmin(std::fmax(largest_height, k_minimum_panel_size.height),
                             std::fmax(requested.height, k_minimum_panel_size.height))),
    };
}

PhysicalRect resized_panel(LogicalSize size, double scale, PhysicalRect panel, ResizeGrip grip) {
    PhysicalRect rect;
    rect.size = {to_size(size.width * scale), to_size(size.height * scale)};
    // A left grip counts back from the old right edge by the new rounded width, so that edge stays
    // on its pixel: 1800 less 700 puts x at 1100.
    rect.position.x = grip.horizontal == HorizontalEdge::Left
                          ? to_position(right_edge(panel) - rect.size.width)
                          : panel.position.x;
    rect.position.y = grip.vertical == VerticalEdge::Top
                          ? to_position(bottom_edge(panel) - rect.size.height)
                          : panel.position.y;
    return rect;
}

} // namespace orvane
