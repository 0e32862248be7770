#pragma once

#include "core/dispatch/command_dispatcher.h"
#include "core/windows/window_manager.h"

namespace orvane {

// The page's grip drag step as the window manager takes it: `fromLeft` moves the left edge,
// `fromTop` the top edge, `done` ends the drag.
ResizeRequest resize_request(const ResizePanelArgs& args);

} // namespace orvane
