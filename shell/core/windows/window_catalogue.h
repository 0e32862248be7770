#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace orvane {

inline constexpr std::string_view k_panel_label = "panel";
inline constexpr std::string_view k_bubble_label = "bubble";
inline constexpr std::string_view k_monitor_label = "monitor";

// One window that exists for the whole life of the application, with its webview.
struct WindowRecord {
    std::string_view label;
    // The built-in page, relative to the pages' origin.
    std::string_view page;
    std::string_view title;
    // Initial inner size, logical pixels.
    double width = 0;
    double height = 0;
    // Initial position; absent means the windowing layer's default.
    std::optional<double> x = std::nullopt;
    std::optional<double> y = std::nullopt;
    bool created_at_start = true;
    bool visible = false;
    bool focus = false;
    bool focusable = true;
    bool transparent = false;
    bool decorations = true;
    bool shadow = true;
    bool resizable = true;
    bool maximizable = true;
    bool minimizable = true;
    bool closable = true;
    bool always_on_top = false;
    bool visible_on_all_workspaces = false;
    bool skip_taskbar = false;
    bool file_drop_handling = true;
};

// The three windows, in creation order: panel, bubble, monitor.
std::span<const WindowRecord> window_catalogue();

const WindowRecord* find_window_record(std::string_view label);

// The failure text of a window looked up by label and not found.
std::string window_not_found(std::string_view label);

} // namespace orvane
