#pragma once

#include "platform/platform.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace orvane {

// The person counts as away after this long without input, as the activity readings count.
inline constexpr std::chrono::milliseconds k_away_after{60'000};
// While away, how often the idle time is read again: the effects resume this soon after
// the person comes back.
inline constexpr std::chrono::milliseconds k_away_poll{250};

// What decides whether the bubble's effects are worth drawing.
struct BubbleSight {
    std::optional<std::uint64_t> idle_milliseconds;
    bool screen_saver = false;
    // Shown, and not fully covered or outside every output.
    bool window_seen = true;
};

bool bubble_motion_wanted(const BubbleSight& sight);

// When to read the desktop again, or nothing when only a window event (which includes the
// screen saver or lock screen ending) can change the answer.
std::optional<std::chrono::milliseconds> next_sight_check(const BubbleSight& sight);

// Tells the bubble page ("bubble:motion", true or false) whether anyone can see its effects,
// so it stops drawing them while the screen saver runs, the person is away, or the window
// is covered; and at once when that ends.
class BubbleMotion {
  public:
    explicit BubbleMotion(Platform& platform) : m_platform(platform) {}

    // Reads the desktop and the window, tells the page of a change, and plans the next read.
    void check();

  private:
    Platform& m_platform;
    std::optional<bool> m_told;
    // A later check replaces the reads planned before it.
    std::uint64_t m_plan = 0;
};

} // namespace orvane
