#pragma once

#include "platform/platform.h"

namespace orvane::gtk {

// Must run before GTK or WebKit start: the X11 backend (a Wayland client can neither place
// its windows nor keep them above others), WebKit's software compositing switched off
// unless the user chose otherwise, and the program's name.
void prepare_environment();

// Connects to the display and names the windows' class.
Result<void> open_display(int& argc, char**& argv);

// SIGINT and SIGTERM end the main loop with status 0, as the platform quit does.
void quit_on_termination_signals(Platform& platform);

} // namespace orvane::gtk
