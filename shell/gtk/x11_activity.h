#pragma once

#include "platform/activity_source.h"

#include <gdk/gdk.h>

#include <functional>
#include <string>

namespace orvane::gtk {

// Whether the desktop's lock screen or saver shows, as its service on the session bus said.
enum class ScreenLock { not_shown, shown };

// Hands `read` a view of the X display's windows and idle time (XScreenSaver and the window
// manager's EWMH lists), with X errors trapped for the whole reading: a window may vanish
// between two reads. The screen saver counts as active while `lock` shows too. Off X, every
// reading gives nothing.
void read_x11_activity(GdkDisplay* display, const std::string& host_name, ScreenLock lock,
                       const std::function<void(ActivitySource&)>& read);

} // namespace orvane::gtk
