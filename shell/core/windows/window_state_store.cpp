/*
 * Saves window positions as JSON and puts the windows back on a later start. Restoring reads and
 * checks the whole file first, then moves the tracked windows that would still be on a monitor.
 * Saving walks the window catalogue, reads each tracked window and writes the result in one go.
 * Parsing and serializing use the same member names, so a change to one needs the other.
 */
#include "core/windows/window_state_store.h"

#include "core/base/atomic_file.h"
#include "core/windows/window_catalogue.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

namespace orvane {

namespace {

using nlohmann::json;

// Missing, non-integer and out-of-range values all give nothing; 3.0 is refused because JSON
// parsing makes it a float. The comparisons hold for the 32-bit types used here, whose limits fit
// in a signed 64-bit number.
template <typename Int> std::optional<Int> integer_member(const json& record, const char* name) {
    const auto it = record.find(name);
    if (it == record.end() || !it->is_number_integer())
        return std::nullopt;
    // The parser stores non-negative integers as unsigned. Comparing them as such keeps a value
    // above the signed 64-bit range from wrapping to a negative one that might pass.
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<Int>::max()))
            return std::nullopt;
        return static_cast<Int>(value);
    }
    // Negative numbers arrive here, so -1 is refused for a width but accepted for a coordinate.
    const auto value = it->get<std::int64_t>();
    if (value < static_cast<std::int64_t>(std::numeric_limits<Int>::min()) ||
        value > static_cast<std::int64_t>(std::numeric_limits<Int>::max()))
        return std::nullopt;
    return static_cast<Int>(value);
}

// Optional members keep their default; present ones must have the right type.
bool read_optional_flag(const json& record, const char* name, bool& flag) {
    const auto it = record.find(name);
    if (it == record.end())
        return true;
    // A member that is present but null is of the wrong type and fails, unlike an absent one.
    if (!it->is_boolean())
        return false;
    flag = it->get<bool>();
    return true;
}

bool read_optional_coordinate(const json& record, const char* name, std::int32_t& value) {
    // Tested separately because integer_member gives the same empty result for an absent member
    // and a malformed one.
    if (!record.contains(name))
        return true;
    const auto parsed = integer_member<std::int32_t>(record, name);
    if (!parsed)
        return false;
    value = *parsed;
    return true;
}

// Size and position are required and the rest is optional, but one optional member of the wrong
// type rejects the record.
std::optional<WindowStateRecord> parse_record(const json& value) {
    if (!value.is_object())
        return std::nullopt;
    const auto width = integer_member<std::uint32_t>(value, "width");
    const auto height = integer_member<std::uint32_t>(value, "height");
    const auto x = integer_member<std::int32_t>(value, "x");
    const auto y = integer_member<std::int32_t>(value, "y");
    if (!width || !height || !x || !y)
        return std::nullopt;
    WindowStateRecord record{.width = *width, .height = *height, .x = *x, .y = *y};
    // Set before the optional members are read, so a record with x -50 and no prev_x gets prev_x
    // -50.
    record.prev_x = record.x;
    record.prev_y = record.y;
    const bool well_formed = read_optional_coordinate(value, "prev_x", record.prev_x) &&
                             read_optional_coordinate(value, "prev_y", record.prev_y) &&
                             read_optional_flag(value, "maximized", record.maximized) &&
                             read_optional_flag(value, "visible", record.visible) &&
                             read_optional_flag(value, "decorated", record.decorated) &&
                             read_optional_flag(value, "fullscreen", record.fullscreen);
    if (!well_formed)
        return std::nullopt;
    return record;
}

// Left and top edges are inside, right and bottom are not: a monitor at 0 with width 1920 holds x
// 1919 but not 1920. Neighbouring monitors thus never share a pixel.
bool point_inside(std::int64_t x, std::int64_t y, const PhysicalRect& rect) {
    const std::int64_t left = rect.position.x;
    const std::int64_t top = rect.position.y;
    return x >= left && x < left + rect.size.width && y >= top && y < top + rect.size.height;
}

// Call it straight after the failing operation, since a later library call may overwrite errno.
std::string errno_text(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

} // namespace

// All or nothing: one malformed record fails the whole text, and the error names its label. Labels
// are not checked against the catalogue here.
Result<WindowStates> parse_window_states(std::string_view text) {
    const json document = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (document.is_discarded())
        return fail("window state is not valid JSON");
    if (!document.is_object())
        return fail("window state is not a JSON object");
    WindowStates states;
    for (const auto& [label, value] : document.items()) {
        auto record = parse_record(value);
        if (!record)
            return fail("window state of '" + label + "' is malformed");
        states.emplace(label, *record);
    }
    return states;
}

std::string serialize_window_states(const WindowStates& states) {
    // Starts as an object so that no windows gives {}, which the parser accepts; a default json
    // value would be written as null and refused.
    json document = json::object();
    for (const auto& [label, record] : states) {
        document[label] = {
            {"width", record.width},
            {"height", record.height},
            {"x", record.x},
            {"y", record.y},
            {"prev_x", record.prev_x},
            {"prev_y", record.prev_y},
            {"maximized", record.maximized},
            {"visible", record.visible},
            {"decorated", record.decorated},
            {"fullscreen", record.fullscreen},
        };
    }
    return document.dump();
}

// Keeps a window from being restored where it cannot be reached, say after a monitor was removed.
// On a single 1920-pixel-wide monitor at 0, a window at x 1900 passes by its left corners if one
// is within the height; at x 2000 it fails.
bool has_corner_inside(const WindowStateRecord& record, const std::vector<Monitor>& monitors) {
    // 64-bit edges, so a far position plus a large size cannot overflow.
    const std::int64_t left = record.x;
    const std::int64_t top = record.y;
    const std::int64_t right = left + record.width;
    const std::int64_t bottom = top + record.height;
    for (const Monitor& monitor : monitors) {
        for (const auto& [x, y] : {std::pair{left, top}, std::pair{right, top},
                                   std::pair{left, bottom}, std::pair{right, bottom}}) {
            if (point_inside(x, y, monitor.bounds))
                return true;
        }
    }
    return false;
}

Result<std::optional<WindowStates>> read_window_state_file(const std::filesystem::path& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        // A false result can also mean that the check itself failed. Only a file known to be
        // absent gives the empty optional, which callers treat as nothing saved yet.
        if (error)
            return fail("cannot inspect " + file.string() + ": " + error.message());
        return std::optional<WindowStates>{};
    }
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return fail(errno_text("cannot read", file));
    std::ostringstream text;
    text << stream.rdbuf();
    auto states = parse_window_states(text.str());
    if (!states)
        return fail(file.string() + ": " + states.error().message);
    return std::optional<WindowStates>{std::move(states.value())};
}

Result<void> write_window_state_file(const std::filesystem::path& file,
                                     const WindowStates& states) {
    return write_file_atomically(file, serialize_window_states(states));
}

// The panel is left out because the window manager places it from the bubble whenever it opens.
bool is_tracked_window(std::string_view label) {
    return label != k_panel_label;
}

// Applies positions only; the saved size and flags are read but not used. An absent file is a
// success that moves nothing.
Result<void> restore_window_positions(Platform& platform, const std::filesystem::path& file) {
    auto states = read_window_state_file(file);
    if (!states)
        return states.error();
    if (!states->has_value())
        return {};
    auto monitors = platform.monitors();
    if (!monitors)
        return monitors.error();
    // One window that cannot be moved does not keep the others from their places.
    Result<void> outcome;
    for (const auto& [label, record] : **states) {
        // A saved label without a live window is skipped, so an old file with other windows does
        // no harm.
        Window* window = is_tracked_window(label) ? platform.window(label) : nullptr;
        if (window == nullptr || !has_corner_inside(record, *monitors))
            continue;
        // Keeps the first failure and goes on with the remaining windows.
        if (auto moved = window->set_position({record.x, record.y}); !moved && outcome.ok())
            outcome = moved.error();
    }
    return outcome;
}

WindowStates capture_window_states(Platform& platform) {
    WindowStates states;
    for (const WindowRecord& entry : window_catalogue()) {
        Window* window = is_tracked_window(entry.label) ? platform.window(entry.label) : nullptr;
        if (window == nullptr)
            continue;
        const auto position = window->outer_position();
        const auto size = window->outer_size();
        // A window whose place or size cannot be read is left out, so no made-up values reach the
        // file.
        if (!position || !size)
            continue;
        const auto visible = window->is_visible();
        // A failed visibility reading is saved as hidden. The decoration flag comes from the
        // catalogue, not from the window, and the previous position is simply the current one.
        states.emplace(std::string(entry.label), WindowStateRecord{
                                                     .width = size->width,
                                                     .height = size->height,
                                                     .x = position->x,
                                                     .y = position->y,
                                                     .prev_x = position->x,
                                                     .prev_y = position->y,
                                                     .visible = visible.ok() && *visible,
                                                     .decorated = entry.decorations,
                                                 });
    }
    return states;
}

// The text holds just the windows captured now; older records are not merged in.
Result<void> save_window_positions(Platform& platform, const std::filesystem::path& file) {
    return write_window_state_file(file, capture_window_states(platform));
}

} // namespace orvane
