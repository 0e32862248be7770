#pragma once

#include "platform/geometry.h"

#include <gdk/gdk.h>

#include <optional>
#include <vector>

namespace orvane::gtk {

// GDK reports monitor geometry in logical pixels; the shell speaks physical ones.
Monitor to_monitor(GdkMonitor* monitor);
std::vector<Monitor> all_monitors(GdkDisplay* display);
std::optional<Monitor> primary_monitor(GdkDisplay* display);

// Logical to physical and back; conversions round half away from zero and saturate.
std::int32_t to_physical(double logical, double scale);
std::int32_t to_logical(std::int64_t physical, double scale);

} // namespace orvane::gtk
