#pragma once

#include "platform/platform.h"

#include <cstdint>
#include <filesystem>

namespace orvane {

// 24 logical pixels in physical pixels, truncated; not-a-number gives 0 and values beyond
// the 32-bit range saturate.
std::int32_t first_run_margin(double scale_factor);

// The bubble's outer position at the bottom-right of the work area, the margin in from both
// edges. Saturates to the 32-bit range.
PhysicalPosition first_run_position(const Monitor& monitor, PhysicalSize window_size);

// Places the bubble on the primary monitor unless the window position file exists (the
// store has restored it, or the file was unusable and nothing is restored).
Result<void> place_bubble_on_first_run(Platform& platform);

} // namespace orvane
