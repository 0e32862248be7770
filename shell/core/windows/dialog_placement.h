#pragma once

#include "platform/geometry.h"

namespace orvane {

// Where a dialog of the preferred size goes on a monitor: centred in the work area, and made
// smaller where the work area, less a margin of 24 logical pixels on each side, cannot hold
// it. Every size and position in physical pixels; `scale` is the monitor's scale factor.
PhysicalRect dialog_placement(const PhysicalRect& work_area, PhysicalSize preferred, double scale);

} // namespace orvane
