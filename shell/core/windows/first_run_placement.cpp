/*
 * Puts the bubble near the bottom-right corner of the primary monitor's work area when no window
 * state file is found. The monitor's scale becomes a physical margin, the margin and the window's
 * outer size give a position, and that position is applied to the window.
 */
#include "core/windows/first_run_placement.h"

#include "core/windows/window_catalogue.h"
#include "core/windows/window_state_store.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvane {

namespace {

constexpr double k_first_run_margin_logical = 24.0;

std::int32_t saturate(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

} // namespace

std::int32_t first_run_margin(double scale_factor) {
    const double margin = k_first_run_margin_logical * scale_factor;
    if (std::isnan(margin))
        return 0;
    // Both limits are tested before the cast, because converting a double outside the integer's
    // range is undefined behaviour.
    if (margin >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (margin <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(std::trunc(margin));
}

PhysicalPosition first_run_position(const Monitor& monitor, PhysicalSize window_size) {
    const PhysicalRect& area = monitor.work_area;
    const std::int64_t margin = first_run_margin(monitor.scale_factor);
    // Starting from a 64-bit value keeps the whole sum signed. A work area 1920 wide at x 0, a 100
    // px bubble and scale 1.5 give 1920 - 100 - 36 = 1784.
    const std::int64_t x =
        std::int64_t{area.position.x} + area.size.width - window_size.width - margin;
    const std::int64_t y =
        std::int64_t{area.position.y} + area.size.height - window_size.height - margin;
    return {saturate(x), saturate(y)};
}

Result<void> place_bubble_on_first_run(Platform& platform) {
    // Without a folder, or when the check itself fails, the bubble is still placed.
    if (auto folder = platform.config_dir()) {
        std::error_code error;
        if (std::filesystem::exists(*folder / k_window_state_file_name, error))
            return {};
    }
    Window* bubble = platform.window(k_bubble_label);
    if (bubble == nullptr)
        return fail(window_not_found(k_bubble_label));
    auto primary = platform.primary_monitor();
    if (!primary)
        return primary.error();
    // Having no primary monitor counts as success and leaves the bubble unmoved.
    if (!primary->has_value())
        return {};
    auto size = bubble->outer_size();
    if (!size)
        return size.error();
    return bubble->set_position(first_run_position(**primary, *size));
}

} // namespace orvane
