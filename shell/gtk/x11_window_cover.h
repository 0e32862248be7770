#pragma once

#include <gdk/gdk.h>

#include <optional>

namespace orvane::gtk {

// Whether the windows stacked above the top-level that holds `window` leave none of it
// showing, read from the X server's stacking order; nothing when X cannot tell (another
// display, or a window gone meanwhile).
std::optional<bool> x11_window_covered(GdkWindow* window);

} // namespace orvane::gtk
