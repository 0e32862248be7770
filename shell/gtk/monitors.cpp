/*
 * Turns GDK's monitor descriptions into records in physical pixels and converts single coordinates
 * both ways. Each conversion ends in one saturating rounding step, so extreme or undefined input
 * still gives a valid 32-bit integer.
 */
#include "gtk/monitors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace orvane::gtk {

namespace {

// NaN has to be caught first, as it passes through clamp and casting it to an integer is
// undefined. Clamping happens in double, which holds both 32-bit limits exactly; 2.5 gives 3 and
// -2.5 gives -3.
std::int32_t saturate(double value) {
    if (std::isnan(value))
        return 0;
    const double rounded = std::round(value);
    return static_cast<std::int32_t>(
        std::clamp(rounded, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                   static_cast<double>(std::numeric_limits<std::int32_t>::max())));
}

// A negative size becomes 0 before the unsigned cast, where -1 would turn into 4294967295;
// positions may stay negative.
PhysicalRect to_physical_rect(const GdkRectangle& rect, double scale) {
    return {{to_physical(rect.x, scale), to_physical(rect.y, scale)},
            {static_cast<std::uint32_t>(std::max(0, to_physical(rect.width, scale))),
             static_cast<std::uint32_t>(std::max(0, to_physical(rect.height, scale)))}};
}

} // namespace

std::int32_t to_physical(double logical, double scale) {
    return saturate(logical * scale);
}

// A scale of zero or below counts as 1, which avoids dividing by zero; 2560 at scale 2 gives 1280.
std::int32_t to_logical(std::int64_t physical, double scale) {
    return saturate(static_cast<double>(physical) / (scale > 0 ? scale : 1.0));
}

Monitor to_monitor(GdkMonitor* monitor) {
    const double scale = gdk_monitor_get_scale_factor(monitor);
    GdkRectangle geometry;
    GdkRectangle work_area;
    gdk_monitor_get_geometry(monitor, &geometry);
    gdk_monitor_get_workarea(monitor, &work_area);
    const char* model = gdk_monitor_get_model(monitor);
    return Monitor{
        .name = model ? model : "",
        .bounds = to_physical_rect(geometry, scale),
        .work_area = to_physical_rect(work_area, scale),
        .scale_factor = scale,
    };
}

std::vector<Monitor> all_monitors(GdkDisplay* display) {
    std::vector<Monitor> monitors;
    const int count = gdk_display_get_n_monitors(display);
    for (int i = 0; i < count; ++i) {
        if (GdkMonitor* monitor = gdk_display_get_monitor(display, i))
            monitors.push_back(to_monitor(monitor));
    }
    return monitors;
}

std::optional<Monitor> primary_monitor(GdkDisplay* display) {
    GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
    if (monitor == nullptr)
        return std::nullopt;
    return to_monitor(monitor);
}

} // namespace orvane::gtk
