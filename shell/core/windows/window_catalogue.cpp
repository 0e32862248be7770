/*
 * Keeps the settings of the application's windows in one compile-time table and serves it whole,
 * by label, or as the error text for a label that has no window. The span and the lookup both
 * refer to that same static table, so what they hand out stays valid for the whole run and must
 * not be freed.
 */
#include "core/windows/window_catalogue.h"

#include <algorithm>
#include <array>

namespace orvane {

namespace {

// The order is the creation order the header promises. Members left out here, such as the
// position, take the defaults of WindowRecord. A new window needs the array size raised too: an
// extra record does not compile, while a size too large adds a record with an empty label.
constexpr std::array<WindowRecord, 3> k_catalogue{{
    {
        .label = k_panel_label,
        .page = "/",
        .title = "Orvane Chat",
        .width = 424,
        .height = 700,
        .visible = false,
        .focus = true,
        .focusable = true,
        .transparent = true,
        .decorations = false,
        .shadow = false,
        .resizable = false,
        .maximizable = false,
        .minimizable = true,
        .closable = true,
        .always_on_top = false,
        .visible_on_all_workspaces = false,
        .skip_taskbar = false,
        .file_drop_handling = false,
    },
    {
        .label = k_bubble_label,
        .page = "bubble.html",
        .title = "Orvane Chat Bubble",
        .width = 112,
        .height = 112,
        .visible = true,
        .focus = false,
        .focusable = true,
        .transparent = true,
        .decorations = false,
        .shadow = false,
        .resizable = false,
        .maximizable = false,
        .minimizable = false,
        .closable = true,
        .always_on_top = true,
        .visible_on_all_workspaces = true,
        .skip_taskbar = true,
        .file_drop_handling = false,
    },
    {
        .label = k_monitor_label,
        .page = "monitor.html",
        .title = "Monitored",
        .width = 230,
        .height = 40,
        .visible = false,
        .focus = false,
        .focusable = true,
        .transparent = true,
        .decorations = false,
        .shadow = false,
        .resizable = false,
        .maximizable = false,
        .minimizable = false,
        .closable = false,
        .always_on_top = true,
        .visible_on_all_workspaces = true,
        .skip_taskbar = true,
        .file_drop_handling = false,
    },
}};

} // namespace

std::span<const WindowRecord> window_catalogue() {
    return k_catalogue;
}

// Scans for an exact, case-sensitive match; an unknown label gives null, so check before
// dereferencing.
const WindowRecord* find_window_record(std::string_view label) {
    const auto it = std::find_if(k_catalogue.begin(), k_catalogue.end(),
                                 [&](const WindowRecord& record) { return record.label == label; });
    return it == k_catalogue.end() ? nullptr : &*it;
}

std::string window_not_found(std::string_view label) {
    return "window '" + std::string(label) + "' not found";
}

} // namespace orvane
