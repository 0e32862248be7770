#include "core/monitoring/activity_sampler.h"

#include "common/utf8.h"

#include <string_view>

namespace orvane {

namespace {

std::optional<std::string> trimmed(const std::optional<std::string>& text) {
    if (!text)
        return std::nullopt;
    constexpr std::string_view k_space = " \t\n\v\f\r";
    const std::string_view view(*text);
    const auto first = view.find_first_not_of(k_space);
    if (first == std::string_view::npos)
        return std::nullopt;
    const auto last = view.find_last_not_of(k_space);
    return common::utf8_lossy(view.substr(first, last - first + 1));
}

std::optional<std::int64_t> owner_of(ActivitySource& source, DesktopWindowId window) {
    const auto pid = source.owner(window);
    if (!pid || !is_window_owner_pid(*pid))
        return std::nullopt;
    return pid;
}

std::vector<DesktopWindowId> others_front_first(ActivitySource& source) {
    std::vector<DesktopWindowId> windows;
    for (const DesktopWindowId window : source.windows_front_first())
        if (!source.is_own(window))
            windows.push_back(window);
    return windows;
}

std::vector<DesktopWindowId> candidates(ActivitySource& source) {
    const auto active = source.active_window();
    if (!active || source.is_own(*active))
        return others_front_first(source);
    std::vector<DesktopWindowId> windows{*active};
    const auto owner = owner_of(source, *active);
    if (!owner)
        return windows;
    for (const DesktopWindowId window : others_front_first(source))
        if (window != *active && owner_of(source, window) == owner)
            windows.push_back(window);
    return windows;
}

bool too_small(ActivitySource& source, DesktopWindowId window) {
    const auto size = source.logical_size(window);
    return size &&
           (size->width < k_smallest_front_window || size->height < k_smallest_front_window);
}

} // namespace

ActivityRecord sample_activity(ActivitySource& source) {
    ActivityRecord record;
    record.idle_seconds = source.idle_milliseconds().value_or(0) / 1000;
    for (const DesktopWindowId window : candidates(source)) {
        if (too_small(source, window))
            continue;
        record.active_app = trimmed(source.app_name(window));
        record.window_title = trimmed(source.title(window));
        break;
    }
    return record;
}

} // namespace orvane
