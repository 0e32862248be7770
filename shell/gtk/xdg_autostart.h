#pragma once

#include "platform/result.h"

#include <filesystem>

namespace orvane::gtk {

// Launch at login through an XDG autostart entry,
// $XDG_CONFIG_HOME/autostart/<identifier>.desktop.
std::filesystem::path autostart_entry_path();
Result<bool> autostart_registered();
Result<void> set_autostart_registered(bool registered);

} // namespace orvane::gtk
