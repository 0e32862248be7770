/*
 * Computes the indicator's top-left corner from the work area and the monitor's scale, in doubles
 * that are saturated only at the end.
 */
#include "core/windows/indicator_placement.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace orvane {

namespace {

std::int32_t saturated(double value) {
    // std::clamp would let not-a-number through, and casting that is undefined.
    if (std::isnan(value))
        return 0;
    return static_cast<std::int32_t>(
        std::clamp(value, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                   static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

} // namespace

PhysicalPosition indicator_position(const Monitor& monitor, PhysicalSize size) {
    const PhysicalRect& area = monitor.work_area;
    // Negative when the indicator is wider than the work area, which then overhangs on both sides:
    // -300 moves it 150 px left.
    const std::int64_t spare =
        static_cast<std::int64_t>(area.size.width) - static_cast<std::int64_t>(size.width);
    const std::int64_t half_spare = spare / 2;
    const double x = static_cast<double>(area.position.x) + static_cast<double>(half_spare);
    const double y = static_cast<double>(area.position.y) +
                     std::trunc(k_indicator_top_gap * monitor.scale_factor);
    return {saturated(x), saturated(y)};
}

} // namespace orvane
