#pragma once

#include "geometry.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvane {

// The windowing system's own name for a top-level window.
using DesktopWindowId = std::uint64_t;

// A read-only view of the desktop for the activity sampler: the input idle time and, one
// window at a time, what the window system lists about its windows. A reading that cannot be
// made gives nothing.
class ActivitySource {
  public:
    virtual ~ActivitySource() = default;

    // Milliseconds since the last keyboard or pointer input.
    virtual std::optional<std::uint64_t> idle_milliseconds() = 0;
    // Whether the screen saver is running or the desktop's lock screen shows now.
    virtual bool screen_saver_active() = 0;
    // The window the window manager reports active.
    virtual std::optional<DesktopWindowId> active_window() = 0;
    // The shown top-level application windows, front first.
    virtual std::vector<DesktopWindowId> windows_front_first() = 0;
    // The process that owns the window, as the window reports it.
    virtual std::optional<std::int64_t> owner(DesktopWindowId window) = 0;
    // Whether the window is one of this program's own.
    virtual bool is_own(DesktopWindowId window) = 0;
    // The window's size in logical pixels.
    virtual std::optional<PhysicalSize> logical_size(DesktopWindowId window) = 0;
    // The window's title, as UTF-8.
    virtual std::optional<std::string> title(DesktopWindowId window) = 0;
    // The name of the application that owns the window, as the desktop names it.
    virtual std::optional<std::string> app_name(DesktopWindowId window) = 0;
};

} // namespace orvane
