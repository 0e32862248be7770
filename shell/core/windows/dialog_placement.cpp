/*
 * Settles the dialog's length on each axis first and then centres that final length, so a dialog
 * that had to shrink is still centred by its real size.
 */
#include "core/windows/dialog_placement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace orvane {

namespace {

constexpr double k_margin = 24;

// The preferred length, no longer than the room inside the margins, and never below one pixel.
std::uint32_t fitted(std::uint32_t preferred, std::uint32_t room, double margin_px) {
    // Room 40 with a margin of 24 leaves -8, which is raised to 1.
    const double inside = std::max(1.0, static_cast<double>(room) - 2 * margin_px);
    return static_cast<std::uint32_t>(std::min(static_cast<double>(preferred), inside));
}

std::int32_t centred(std::int32_t start, std::uint32_t room, std::uint32_t length) {
    // Signed 64-bit, so a length above the room gives a negative offset instead of wrapping.
    const std::int64_t offset = (static_cast<std::int64_t>(room) - length) / 2;
    return static_cast<std::int32_t>(std::max<std::int64_t>(0, offset) + start);
}

} // namespace

PhysicalRect dialog_placement(const PhysicalRect& work_area, PhysicalSize preferred, double scale) {
    // A zero, negative or non-finite scale counts as 1.
    const double margin_px = std::isfinite(scale) && scale > 0 ? k_margin * scale : k_margin;
    const PhysicalSize size{fitted(preferred.width, work_area.size.width, margin_px),
                            fitted(preferred.height, work_area.size.height, margin_px)};
    return {{centred(work_area.position.x, work_area.size.width, size.width),
             centred(work_area.position.y, work_area.size.height, size.height)},
            size};
}

} // namespace orvane
