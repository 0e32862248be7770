#include "app/setup_hook.h"

#include "core/windows/first_run_placement.h"
#include "core/windows/window_catalogue.h"

namespace orvane {

Result<void> run_setup_hook(Platform& platform, DesktopPanel& panel) {
    // 1. The panel sizes and the shared panel state were loaded with the panel itself.
    // 2. and 3. The tray, then the pointer pass-through loop.
    if (auto started = panel.start(); !started)
        return started;

    // 4. The monitor indicator lets every click through; failing that is harmless.
    if (Window* monitor = platform.window(k_monitor_label))
        (void)monitor->set_ignore_cursor_events(true);

    // 5. First run: the bubble goes to the bottom-right of the primary work area.
    return place_bubble_on_first_run(platform);
}

} // namespace orvane
