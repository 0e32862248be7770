#pragma once

#include "platform/geometry.h"

#include <vector>

namespace orvane {

// Whether the rectangles together leave no pixel of `target` showing. Edges touch without
// overlapping: a rectangle ends where the next begins. An empty target is never covered.
bool fully_covered(const PhysicalRect& target, const std::vector<PhysicalRect>& covers);

} // namespace orvane
