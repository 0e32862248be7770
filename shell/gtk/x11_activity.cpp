#include "gtk/x11_activity.h"

#include "core/monitoring/activity_sampler.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/scrnsaver.h>
#include <gdk/gdkx.h>
#include <gio/gdesktopappinfo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvane::gtk {

namespace {

struct XFreeDeleter {
    void operator()(void* data) const {
        if (data != nullptr)
            XFree(data);
    }
};

// One window property's raw value; nothing when absent or of another type.
struct Property {
    std::unique_ptr<unsigned char, XFreeDeleter> data;
    unsigned long items = 0;
    int format = 0;
    Atom type = None;
};

class X11ActivitySource final : public ActivitySource {
  public:
    X11ActivitySource(GdkDisplay* display, double scale, std::string host_name, ScreenLock lock)
        : m_gdk_display(display), m_display(gdk_x11_display_get_xdisplay(display)),
          m_root(DefaultRootWindow(m_display)), m_scale(scale), m_host_name(std::move(host_name)),
          m_lock(lock) {}

    std::optional<std::uint64_t> idle_milliseconds() override {
        const auto info = saver_info();
        if (!info)
            return std::nullopt;
        return static_cast<std::uint64_t>(info->idle);
    }

    bool screen_saver_active() override {
        if (m_lock == ScreenLock::shown)
            return true;
        const auto info = saver_info();
        return info && info->state == ScreenSaverOn;
    }

    std::optional<DesktopWindowId> active_window() override {
        const auto windows = read_windows(m_root, "_NET_ACTIVE_WINDOW");
        if (windows.empty() || windows.front() == None)
            return std::nullopt;
        return windows.front();
    }

    std::vector<DesktopWindowId> windows_front_first() override {
        // The stacking list runs bottom to top.
        auto stacking = read_windows(m_root, "_NET_CLIENT_LIST_STACKING");
        std::reverse(stacking.begin(), stacking.end());
        std::vector<DesktopWindowId> shown;
        for (const ::Window window : stacking)
            if (is_shown_application_window(window))
                shown.push_back(window);
        return shown;
    }

    std::optional<std::int64_t> owner(DesktopWindowId window) override {
        // A process id means something only on the machine the client runs on.
        if (const auto machine = read_text(window, "WM_CLIENT_MACHINE");
            machine && *machine != m_host_name)
            return std::nullopt;
        const auto property = read_property(window, "_NET_WM_PID", XA_CARDINAL);
        if (!property || property->format != 32)
            return std::nullopt;
        // 32-bit properties arrive as an array of long.
        return static_cast<std::int64_t>(*reinterpret_cast<unsigned long*>(property->data.get()));
    }

    bool is_own(DesktopWindowId window) override {
        // GDK knows every X window this program made, hidden ones too.
        return gdk_x11_window_lookup_for_display(m_gdk_display, window) != nullptr;
    }

    std::optional<PhysicalSize> logical_size(DesktopWindowId window) override {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(m_display, window, &attributes))
            return std::nullopt;
        return PhysicalSize{logical(attributes.width), logical(attributes.height)};
    }

    std::optional<std::string> title(DesktopWindowId window) override {
        const Atom utf8 = XInternAtom(m_display, "UTF8_STRING", False);
        if (auto property = read_property(window, "_NET_WM_NAME", utf8);
            property && property->format == 8)
            return std::string(reinterpret_cast<const char*>(property->data.get()),
                               property->items);
        return read_text(window, "WM_NAME");
    }

    std::optional<std::string> app_name(DesktopWindowId window) override {
        std::optional<std::string> app_class;
        XClassHint hint{};
        if (XGetClassHint(m_display, window, &hint)) {
            std::unique_ptr<char, XFreeDeleter> instance(hint.res_name);
            std::unique_ptr<char, XFreeDeleter> class_name(hint.res_class);
            for (const char* id : {hint.res_class, hint.res_name})
                if (auto name = desktop_entry_name(id))
                    return name;
            if (class_name)
                app_class = std::string(class_name.get());
            else if (instance)
                app_class = std::string(instance.get());
        }
        if (app_class)
            return app_class;
        if (const auto pid = owner(window); pid && is_window_owner_pid(*pid))
            return program_name(*pid);
        return std::nullopt;
    }

  private:
    std::unique_ptr<XScreenSaverInfo, XFreeDeleter> saver_info() {
        int event_base = 0;
        int error_base = 0;
        if (!XScreenSaverQueryExtension(m_display, &event_base, &error_base))
            return nullptr;
        std::unique_ptr<XScreenSaverInfo, XFreeDeleter> info(XScreenSaverAllocInfo());
        if (!info || !XScreenSaverQueryInfo(m_display, m_root, info.get()))
            return nullptr;
        return info;
    }

    std::optional<Property> read_property(::Window window, const char* name, Atom type) {
        Property property;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        const Atom atom = XInternAtom(m_display, name, False);
        const int status =
            XGetWindowProperty(m_display, window, atom, 0, 65536, False, type, &property.type,
                               &property.format, &property.items, &remaining, &data);
        property.data.reset(data);
        if (status != Success || property.type == None || !property.data || property.items == 0)
            return std::nullopt;
        return property;
    }

    std::vector<::Window> read_windows(::Window window, const char* name) {
        const auto property = read_property(window, name, XA_WINDOW);
        if (!property || property->format != 32)
            return {};
        const auto* ids = reinterpret_cast<const unsigned long*>(property->data.get());
        return std::vector<::Window>(ids, ids + property->items);
    }

    // A text property in any of X's encodings (STRING, COMPOUND_TEXT, UTF8_STRING) as UTF-8.
    std::optional<std::string> read_text(::Window window, const char* name) {
        XTextProperty text{};
        if (!XGetTextProperty(m_display, window, &text, XInternAtom(m_display, name, False)))
            return std::nullopt;
        std::unique_ptr<unsigned char, XFreeDeleter> value(text.value);
        char** list = nullptr;
        int count = 0;
        if (Xutf8TextPropertyToTextList(m_display, &text, &list, &count) < Success ||
            list == nullptr)
            return std::nullopt;
        std::optional<std::string> result;
        if (count > 0 && list[0] != nullptr)
            result = std::string(list[0]);
        XFreeStringList(list);
        return result;
    }

    // Mapped, and not the desktop background or a panel.
    bool is_shown_application_window(::Window window) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(m_display, window, &attributes) ||
            attributes.map_state != IsViewable)
            return false;
        const auto types = read_property(window, "_NET_WM_WINDOW_TYPE", XA_ATOM);
        if (!types || types->format != 32)
            return true;
        const Atom desktop = XInternAtom(m_display, "_NET_WM_WINDOW_TYPE_DESKTOP", False);
        const Atom dock = XInternAtom(m_display, "_NET_WM_WINDOW_TYPE_DOCK", False);
        const auto* atoms = reinterpret_cast<const unsigned long*>(types->data.get());
        return std::none_of(atoms, atoms + types->items,
                            [&](unsigned long type) { return type == desktop || type == dock; });
    }

    // The Name of the desktop entry named after the window's class, as launchers show it.
    static std::optional<std::string> desktop_entry_name(const char* id) {
        if (id == nullptr || *id == '\0')
            return std::nullopt;
        std::string lower(id);
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        for (const std::string& entry_id : {std::string(id), lower}) {
            g_autoptr(GDesktopAppInfo) info =
                g_desktop_app_info_new((entry_id + ".desktop").c_str());
            if (info != nullptr)
                return std::string(g_app_info_get_name(G_APP_INFO(info)));
        }
        return std::nullopt;
    }

    // The program file's full name; the kernel's command name is cut to 15 characters.
    static std::optional<std::string> program_name(std::int64_t pid) {
        const std::string folder = "/proc/" + std::to_string(pid);
        std::error_code error;
        std::string file = std::filesystem::read_symlink(folder + "/exe", error).string();
        if (error) {
            std::ifstream command_line(folder + "/cmdline");
            std::getline(command_line, file, '\0');
        }
        constexpr std::string_view k_replaced = " (deleted)";
        if (file.ends_with(k_replaced))
            file.resize(file.size() - k_replaced.size());
        std::string name = std::filesystem::path(file).filename().string();
        if (name.empty())
            return std::nullopt;
        return name;
    }

    std::uint32_t logical(int pixels) const {
        return static_cast<std::uint32_t>(std::max(0.0, std::floor(pixels / m_scale)));
    }

    GdkDisplay* m_gdk_display;
    Display* m_display;
    ::Window m_root;
    double m_scale;
    std::string m_host_name;
    ScreenLock m_lock;
};

// Stands in when the display is not X: nothing can be read.
class NoActivitySource final : public ActivitySource {
  public:
    std::optional<std::uint64_t> idle_milliseconds() override { return std::nullopt; }
    bool screen_saver_active() override { return false; }
    std::optional<DesktopWindowId> active_window() override { return std::nullopt; }
    std::vector<DesktopWindowId> windows_front_first() override { return {}; }
    std::optional<std::int64_t> owner(DesktopWindowId) override { return std::nullopt; }
    bool is_own(DesktopWindowId) override { return false; }
    std::optional<PhysicalSize> logical_size(DesktopWindowId) override { return std::nullopt; }
    std::optional<std::string> title(DesktopWindowId) override { return std::nullopt; }
    std::optional<std::string> app_name(DesktopWindowId) override { return std::nullopt; }
};

} // namespace

void read_x11_activity(GdkDisplay* display, const std::string& host_name, ScreenLock lock,
                       const std::function<void(ActivitySource&)>& read) {
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) {
        NoActivitySource nothing;
        read(nothing);
        return;
    }
    GdkMonitor* primary = gdk_display_get_primary_monitor(display);
    const double scale = primary ? std::max(1, gdk_monitor_get_scale_factor(primary)) : 1;
    X11ActivitySource source(display, scale, host_name, lock);
    gdk_x11_display_error_trap_push(display);
    read(source);
    gdk_x11_display_error_trap_pop_ignored(display);
}

} // namespace orvane::gtk
