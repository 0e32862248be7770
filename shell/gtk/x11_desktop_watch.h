#pragma once

#include <gdk/gdk.h>

#include <functional>

namespace orvane::gtk {

// What changed on the X desktop since the last report.
struct DesktopChange {
    // Top-level windows were mapped, unmapped, moved, resized or restacked.
    bool stacking = false;
    // The screen saver went on or off.
    bool screen_saver = false;
};

// Follows the X server's top-level windows (SubstructureNotify and the window manager's
// stacking list on the root) and its screen saver (ScreenSaverNotify), and reports once per
// burst of events, from the main loop. Off X it reports nothing.
class X11DesktopWatch {
  public:
    X11DesktopWatch(GdkDisplay* display, std::function<void(DesktopChange)> changed);
    ~X11DesktopWatch();
    X11DesktopWatch(const X11DesktopWatch&) = delete;
    X11DesktopWatch& operator=(const X11DesktopWatch&) = delete;

  private:
    static GdkFilterReturn on_event(GdkXEvent* xevent, GdkEvent* event, gpointer self);
    static gboolean on_settled(gpointer self);
    void note(DesktopChange change);

    std::function<void(DesktopChange)> m_changed;
    unsigned long m_root = 0;
    unsigned long m_stacking_atom = 0;
    // Zero where the server has no screen saver extension.
    int m_saver_event = 0;
    bool m_watching = false;
    DesktopChange m_pending;
    guint m_report = 0;
};

} // namespace orvane::gtk
