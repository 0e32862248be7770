#include "commands/set_unread.h"

#include "core/tray/unread_tooltip.h"

#include <array>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace orvane {

Result<void> set_unread(Platform& platform, std::uint32_t count) {
    for (const std::string_view label : std::array<std::string_view, 2>{"bubble", "panel"}) {
        Window* window = platform.window(label);
        if (!window) {
            return fail("window '" + std::string(label) + "' not found");
        }
        window->emit("unread", count);
    }
    platform.set_tray_tooltip(unread_tooltip(count));
    platform.set_badge_count(count > 0 ? std::optional<std::uint32_t>(count) : std::nullopt);
    return {};
}

} // namespace orvane
