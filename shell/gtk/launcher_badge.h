#pragma once

#include "gtk/gobject_ptr.h"

#include <gio/gio.h>

#include <cstdint>
#include <optional>

namespace orvane::gtk {

// The unread count on the launcher icon, for docks and panels that follow the
// com.canonical.Unity.LauncherEntry signal (Ubuntu Dock, Plank, KDE task manager). Silent
// where no session bus exists.
class LauncherBadge {
  public:
    void set_count(std::optional<std::uint32_t> count);

  private:
    GDBusConnection* connection();

    GObjectPtr<GDBusConnection> m_connection;
    bool m_bus_unavailable = false;
};

// Whether a session bus can be reached without starting one: GLib would otherwise launch a
// private bus daemon for an X11 session that has none.
bool session_bus_present();

} // namespace orvane::gtk
