#pragma once

#include "core/command_dispatcher.h"
#include "core/window_manager.h"

namespace orvane {

// The page's grip drag step as the window manager takes it: `fromLeft` moves the left edge,
// `fromTop` the top edge, `done` ends the drag.
ResizeRequest resize_request(const ResizePanelArgs& args);

} // namespace orvane
