#include "gtk/x11_desktop_watch.h"

#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <gdk/gdkx.h>

namespace orvane::gtk {

X11DesktopWatch::X11DesktopWatch(GdkDisplay* display, std::function<void(DesktopChange)> changed)
    : m_changed(std::move(changed)) {
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display))
        return;
    Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
    GdkWindow* root = gdk_screen_get_root_window(gdk_display_get_default_screen(display));
    m_root = GDK_WINDOW_XID(root);
    m_stacking_atom = XInternAtom(xdisplay, "_NET_CLIENT_LIST_STACKING", False);
    // Through GDK, which keeps the root's event mask and would otherwise overwrite ours.
    gdk_window_set_events(root, static_cast<GdkEventMask>(gdk_window_get_events(root) |
                                                          GDK_SUBSTRUCTURE_MASK |
                                                          GDK_PROPERTY_CHANGE_MASK));
    int saver_event = 0;
    int saver_error = 0;
    if (XScreenSaverQueryExtension(xdisplay, &saver_event, &saver_error)) {
        m_saver_event = saver_event + ScreenSaverNotify;
        XScreenSaverSelectInput(xdisplay, m_root, ScreenSaverNotifyMask);
    }
    gdk_window_add_filter(nullptr, on_event, this);
    m_watching = true;
}

X11DesktopWatch::~X11DesktopWatch() {
    if (m_watching)
        gdk_window_remove_filter(nullptr, on_event, this);
    if (m_report != 0)
        g_source_remove(m_report);
}

GdkFilterReturn X11DesktopWatch::on_event(GdkXEvent* xevent, GdkEvent*, gpointer data) {
    auto* self = static_cast<X11DesktopWatch*>(data);
    const auto* event = static_cast<const XEvent*>(xevent);
    if (self->m_saver_event != 0 && event->type == self->m_saver_event) {
        self->note({.screen_saver = true});
        return GDK_FILTER_CONTINUE;
    }
    if (event->xany.window != self->m_root)
        return GDK_FILTER_CONTINUE;
    switch (event->type) {
    case ConfigureNotify:
    case MapNotify:
    case UnmapNotify:
    case ReparentNotify:
    case DestroyNotify:
    case CirculateNotify:
        self->note({.stacking = true});
        break;
    case PropertyNotify:
        if (event->xproperty.atom == self->m_stacking_atom)
            self->note({.stacking = true});
        break;
    default:
        break;
    }
    return GDK_FILTER_CONTINUE;
}

void X11DesktopWatch::note(DesktopChange change) {
    m_pending.stacking = m_pending.stacking || change.stacking;
    m_pending.screen_saver = m_pending.screen_saver || change.screen_saver;
    // A window dragged across the screen sends a stream of events: one report once the
    // queue is drained.
    if (m_report == 0)
        m_report = g_idle_add(on_settled, this);
}

gboolean X11DesktopWatch::on_settled(gpointer data) {
    auto* self = static_cast<X11DesktopWatch*>(data);
    self->m_report = 0;
    const DesktopChange change = self->m_pending;
    self->m_pending = {};
    self->m_changed(change);
    return G_SOURCE_REMOVE;
}

} // namespace orvane::gtk
