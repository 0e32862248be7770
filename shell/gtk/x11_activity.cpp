#include "gtk/x11_activity.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <gdk/gdkx.h>

#include <fstream>
#include <memory>
#include <optional>
#include <string>

namespace orvane::gtk {

namespace {

struct XFreeDeleter {
    void operator()(void* data) const { XFree(data); }
};

// One window property's raw value; nothing when absent or of another format.
struct Property {
    std::unique_ptr<unsigned char, XFreeDeleter> data;
    unsigned long items = 0;
    int format = 0;
};

std::optional<Property> read_property(Display* display, ::Window window, const char* name,
                                      Atom type) {
    Atom actual_type = None;
    Property property;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const Atom atom = XInternAtom(display, name, False);
    const int status = XGetWindowProperty(display, window, atom, 0, 4096, False, type, &actual_type,
                                          &property.format, &property.items, &remaining, &data);
    property.data.reset(data);
    if (status != Success || actual_type == None || property.data == nullptr || property.items == 0)
        return std::nullopt;
    return property;
}

std::optional<unsigned long> read_cardinal(Display* display, ::Window window, const char* name,
                                           Atom type) {
    auto property = read_property(display, window, name, type);
    if (!property || property->format != 32)
        return std::nullopt;
    // 32-bit properties arrive as an array of long.
    return *reinterpret_cast<unsigned long*>(property->data.get());
}

std::optional<std::string> read_title(Display* display, ::Window window) {
    const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    auto property = read_property(display, window, "_NET_WM_NAME", utf8);
    if (!property)
        property = read_property(display, window, "WM_NAME", AnyPropertyType);
    if (!property || property->format != 8)
        return std::nullopt;
    return std::string(reinterpret_cast<const char*>(property->data.get()), property->items);
}

std::optional<std::string> command_name(unsigned long pid) {
    std::ifstream stream("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    if (!std::getline(stream, name) || name.empty())
        return std::nullopt;
    return name;
}

Result<Display*> xdisplay(GdkDisplay* display) {
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display))
        return fail("not an X11 display");
    return gdk_x11_display_get_xdisplay(display);
}

} // namespace

Result<std::uint64_t> x11_idle_seconds(GdkDisplay* display) {
    auto x = xdisplay(display);
    if (!x)
        return x.error();
    int event_base = 0;
    int error_base = 0;
    if (!XScreenSaverQueryExtension(*x, &event_base, &error_base))
        return fail("the X server has no screen saver extension");
    std::unique_ptr<XScreenSaverInfo, XFreeDeleter> info(XScreenSaverAllocInfo());
    if (!info || !XScreenSaverQueryInfo(*x, DefaultRootWindow(*x), info.get()))
        return fail("cannot read the idle time");
    return static_cast<std::uint64_t>(info->idle / 1000);
}

Result<FrontWindow> x11_front_window(GdkDisplay* display) {
    auto x = xdisplay(display);
    if (!x)
        return x.error();
    FrontWindow front;
    // The active window may vanish between the reads; its errors must not end the program.
    gdk_x11_display_error_trap_push(display);
    const auto active = read_cardinal(*x, DefaultRootWindow(*x), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    if (active && *active != None) {
        const auto window = static_cast<::Window>(*active);
        front.title = read_title(*x, window);
        if (const auto pid = read_cardinal(*x, window, "_NET_WM_PID", XA_CARDINAL))
            front.app = command_name(*pid);
    }
    gdk_x11_display_error_trap_pop_ignored(display);
    return front;
}

} // namespace orvane::gtk
