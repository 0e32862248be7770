#pragma once

#include "platform/platform.h"

#include <gdk/gdk.h>

#include <cstdint>

namespace orvane::gtk {

// Seconds since the last keyboard or pointer input, from the X screen saver extension.
Result<std::uint64_t> x11_idle_seconds(GdkDisplay* display);

// The window the window manager reports active (_NET_ACTIVE_WINDOW): its title and the
// command name of the process that owns it.
Result<FrontWindow> x11_front_window(GdkDisplay* display);

} // namespace orvane::gtk
