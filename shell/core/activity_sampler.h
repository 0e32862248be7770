#pragma once

#include "core/activity_record.h"
#include "platform/activity_source.h"

namespace orvane {

// Windows narrower or lower than this (logical pixels) are tray icons, tool tips and other
// small extras rather than the window being worked in.
inline constexpr std::uint32_t smallest_front_window = 50;

// One reading: the idle time in whole seconds rounded down (0 when unreadable) and the
// front window's application name and title, trimmed, with empty texts as nothing.
//
// The front window is the active window, or, when it is too small, the next window of the
// same process front to back. With no active window it is the frontmost window of the stack.
// Windows of unknown size are never passed over. Only the chosen window's title and
// application are read.
ActivityRecord sample_activity(ActivitySource& source);

} // namespace orvane
