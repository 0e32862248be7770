#pragma once

// Remembers the floating windows' positions between runs in `.window-state.json`.
// Only the outer position is restored; the other record fields are written for
// completeness of the format and never relied on.

#include "platform/platform.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane {

inline constexpr std::string_view k_window_state_file_name = ".window-state.json";

struct WindowStateRecord {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t prev_x = 0;
    std::int32_t prev_y = 0;
    bool maximized = false;
    bool visible = false;
    bool decorated = false;
    bool fullscreen = false;
    bool operator==(const WindowStateRecord&) const = default;
};

// Keyed by window label.
using WindowStates = std::map<std::string, WindowStateRecord, std::less<>>;

// Fails on anything but an object of well-formed records, so a damaged file restores nothing.
Result<WindowStates> parse_window_states(std::string_view text);
std::string serialize_window_states(const WindowStates& states);

// True when a corner of the record's rectangle lies on one of the monitors. A corner on a
// monitor's left or top edge is inside; one on its right or bottom edge is not.
bool has_corner_inside(const WindowStateRecord& record, const std::vector<Monitor>& monitors);

// Nothing when the file does not exist; a failure when it exists but cannot be used.
Result<std::optional<WindowStates>> read_window_state_file(const std::filesystem::path& file);
// Writes a temporary file beside the target and renames it over, so a crash never leaves a
// half-written file behind.
Result<void> write_window_state_file(const std::filesystem::path& file, const WindowStates& states);

// Every window except the panel, which is always placed by the window manager.
bool is_tracked_window(std::string_view label);

// Moves the tracked windows to their recorded positions where a corner of the record lies
// on a monitor connected now. A missing file restores nothing; an unusable file restores
// nothing and is reported.
Result<void> restore_window_positions(Platform& platform, const std::filesystem::path& file);

// Records the tracked windows as they are now; a window whose geometry cannot be read is
// left out.
WindowStates capture_window_states(Platform& platform);

// Writes the tracked windows' current state over the file.
Result<void> save_window_positions(Platform& platform, const std::filesystem::path& file);

} // namespace orvane
