#include "gtk/startup.h"

#include <glib-unix.h>
#include <gtk/gtk.h>

#include "core/lifecycle/app_config.h"

#include <csignal>
#include <cstdlib>
#include <string>

namespace orvane::gtk {

namespace {

gboolean on_termination_signal(gpointer platform) {
    static_cast<Platform*>(platform)->quit(0);
    return G_SOURCE_CONTINUE;
}

} // namespace

void prepare_environment() {
    // Saves about 40 MB per window with software rendering; nothing is lost for pages that
    // do not animate in 3D.
    setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", /*overwrite=*/0);
    gdk_set_allowed_backends("x11");
    g_set_prgname(std::string(k_identifier).c_str());
}

Result<void> open_display(int& argc, char**& argv) {
    if (!gtk_init_check(&argc, &argv))
        return fail("cannot open the X11 display");
    // Both parts of the windows' WM_CLASS name the desktop entry (its StartupWMClass), so
    // launchers and window switchers show the entry's name and icon for them. GTK makes the
    // class from the program name at start, with a capital, so it is set after.
    gdk_set_program_class(std::string(k_identifier).c_str());
    return {};
}

void quit_on_termination_signals(Platform& platform) {
    g_unix_signal_add(SIGINT, on_termination_signal, &platform);
    g_unix_signal_add(SIGTERM, on_termination_signal, &platform);
}

} // namespace orvane::gtk
