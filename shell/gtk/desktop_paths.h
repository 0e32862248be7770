#pragma once

#include "platform/result.h"

#include <filesystem>

namespace orvane::gtk {

// $XDG_CONFIG_HOME (default ~/.config) joined with the app's identifier.
Result<std::filesystem::path> app_config_dir();
// The XDG user Downloads folder, else ~/Downloads.
Result<std::filesystem::path> user_downloads_dir();

} // namespace orvane::gtk
