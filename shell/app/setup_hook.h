#pragma once

#include "app/desktop_panel.h"
#include "platform/platform.h"

namespace orvane {

// The one-time set-up that runs once the windows exist. A failure stops the program.
Result<void> run_setup_hook(Platform& platform, DesktopPanel& panel);

} // namespace orvane
