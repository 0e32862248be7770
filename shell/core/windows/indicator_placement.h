#pragma once

#include "platform/geometry.h"

namespace orvane {

// The indicator's gap below the top of the work area (logical pixels).
inline constexpr double k_indicator_top_gap = 8.0;

// Where the monitoring indicator of `size` goes: centred on the monitor's work area (the
// half rounded toward zero), its top the whole part of 8 × scale below the work area's top.
PhysicalPosition indicator_position(const Monitor& monitor, PhysicalSize size);

} // namespace orvane
