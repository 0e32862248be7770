#pragma once

#include "platform/result.h"

#include <filesystem>

namespace orvane::gtk {

// Launch at login through an XDG autostart entry,
// $XDG_CONFIG_HOME/autostart/<identifier>.desktop.
std::filesystem::path autostart_entry_path();
Result<bool> autostart_registered();
Result<void> set_autostart_registered(bool registered);
// Rewrites an entry this program wrote whose program file is gone (an upgrade replaced it
// while it ran), so launch at login keeps working; any other entry, or one switched off,
// is left as it is.
Result<void> repair_autostart_entry();

} // namespace orvane::gtk
