#pragma once

#include "platform/platform.h"

#include <functional>

namespace orvane {

// What the main window's events do; the window manager supplies both.
struct PanelEventHooks {
    // A system close of the main window (the close is already refused).
    std::function<Result<void>()> close_request;
    // The main window moved: the hidden bubble follows it.
    std::function<Result<void>()> moved;
};

// The window-event handler: a close request hides the bubble window or goes to the panel's
// close request; a moved main window goes to its hook; a bubble or main window that was shown
// or resized goes to `floating_changed` (the pointer pass-through). Every other event is ignored.
// Failures cannot be returned to anyone, so each becomes one error line.
WindowEventHandler make_window_event_handler(Platform& platform, PanelEventHooks panel,
                                             std::function<void()> floating_changed);

} // namespace orvane
