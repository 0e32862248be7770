#include "core/windows/bubble_motion.h"

#include "core/windows/window_catalogue.h"

#include <nlohmann/json.hpp>

namespace orvane {

namespace {

bool away(const BubbleSight& sight) {
    return sight.idle_milliseconds &&
           *sight.idle_milliseconds >= static_cast<std::uint64_t>(k_away_after.count());
}

} // namespace

bool bubble_motion_wanted(const BubbleSight& sight) {
    return sight.window_seen && !sight.screen_saver && !away(sight);
}

std::optional<std::chrono::milliseconds> next_sight_check(const BubbleSight& sight) {
    // The window's events and the screen saver's tell of their changes themselves.
    if (!sight.window_seen || sight.screen_saver)
        return std::nullopt;
    if (away(sight))
        return k_away_poll;
    // Without an idle time only the screen saver can be followed.
    if (!sight.idle_milliseconds)
        return std::chrono::milliseconds{k_away_after};
    // Input meanwhile only moves the moment further off; reading then finds that out.
    return k_away_after - std::chrono::milliseconds{*sight.idle_milliseconds};
}

void BubbleMotion::check() {
    Window* window = m_platform.window(k_bubble_label);
    if (window == nullptr)
        return;
    BubbleSight sight;
    m_platform.read_activity([&sight](ActivitySource& source) {
        sight.idle_milliseconds = source.idle_milliseconds();
        sight.screen_saver = source.screen_saver_active();
    });
    // A window that cannot tell counts as seen: drawing for nobody is the lesser fault.
    const auto seen = window->is_seen();
    sight.window_seen = !seen || *seen;

    const bool wanted = bubble_motion_wanted(sight);
    if (m_told != wanted) {
        window->emit("bubble:motion", wanted);
        m_told = wanted;
    }
    const std::uint64_t plan = ++m_plan;
    if (const auto delay = next_sight_check(sight))
        m_platform.run_after(*delay, [this, plan] {
            if (plan == m_plan)
                check();
        });
}

} // namespace orvane
