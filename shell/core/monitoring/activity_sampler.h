#pragma once

#include "core/monitoring/activity_record.h"
#include "platform/activity_source.h"

namespace orvane {

// Windows narrower or lower than this (logical pixels) are tray icons, tool tips and other
// small extras rather than the window being worked in.
inline constexpr std::uint32_t k_smallest_front_window = 50;

// Whether a process id a window reports can be its owner's. Init owns no window, and a
// program in a process namespace of its own (a Flatpak) reports its id there, often 1.
inline bool is_window_owner_pid(std::int64_t pid) {
    return pid > 1;
}

// One reading: the idle time in whole seconds rounded down (0 when unreadable) and the
// front window's application name and title, trimmed, with empty texts as nothing.
//
// The front window is the active window, or, when it is too small, the next window of the
// same process front to back. With no active window, or when the active one is this
// program's own (a panel that was hidden keeps being active), it is the frontmost window of
// the stack. This program's own windows are never reported, and a process id that cannot be
// the window's joins no windows together. Windows of unknown size are never passed over.
// Only the chosen window's title and application are read.
ActivityRecord sample_activity(ActivitySource& source);

} // namespace orvane
