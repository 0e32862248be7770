#pragma once

#include "gtk/gobject_ptr.h"

#include <gio/gio.h>

#include <functional>

namespace orvane::gtk {

// Follows the desktop's screen saver service on the session bus (org.freedesktop.ScreenSaver,
// which desktops run while their lock screen or saver shows) and reports each change from the
// main loop. Where no session bus or no such service exists it reports nothing.
class ScreenLockWatch {
  public:
    explicit ScreenLockWatch(std::function<void()> changed);
    ~ScreenLockWatch();
    ScreenLockWatch(const ScreenLockWatch&) = delete;
    ScreenLockWatch& operator=(const ScreenLockWatch&) = delete;

    // Whether the service last said its saver or lock screen is showing.
    bool active() const { return m_active; }

  private:
    static void on_bus(GObject* source, GAsyncResult* result, gpointer self);
    static void on_first_answer(GObject* bus, GAsyncResult* result, gpointer self);
    static void on_signal(GDBusConnection* bus, const char* sender, const char* path,
                          const char* interface, const char* signal, GVariant* parameters,
                          gpointer self);
    void follow(bool active);

    std::function<void()> m_changed;
    GObjectPtr<GCancellable> m_cancellable{g_cancellable_new()};
    GObjectPtr<GDBusConnection> m_bus;
    guint m_subscription = 0;
    bool m_active = false;
};

} // namespace orvane::gtk
