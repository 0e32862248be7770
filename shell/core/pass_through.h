#pragma once

#include "core/window_catalogue.h"
#include "platform/geometry.h"
#include "platform/platform.h"

#include <array>
#include <chrono>
#include <memory>
#include <string_view>

namespace orvane {

// Hit regions in window coordinates (dx, dy: pointer minus the window's outer position),
// physical pixels, s the monitor's scale factor. Boundaries are inside.

// The bubble button's disc (radius 30 logical px) with 6 px of tolerance.
bool in_bubble_region(double dx, double dy, PhysicalSize size, double s);
// The panel's card widened by 8 px for its grips, or the docked in-panel bubble.
bool in_panel_region(double dx, double dy, PhysicalSize size, double s);

enum class HitRegion { Bubble, Panel };
enum class AppliedState { Unset, Hit, Miss };
enum class Visibility { NoneVisible, SomeVisible };

inline constexpr std::chrono::milliseconds pass_through_busy_period{33};
inline constexpr std::chrono::milliseconds pass_through_idle_period{250};

// Switches the floating windows between receiving the pointer and letting it through,
// calling the window only when its hit result changes. Runs on the main thread.
class PassThroughTracker {
  public:
    // One pass over `bubble` then `panel`. SomeVisible asks for the short polling period.
    Visibility run_pass(Platform& platform);

    AppliedState state(std::string_view label) const;

  private:
    struct Entry {
        std::string_view label;
        HitRegion region;
        AppliedState applied = AppliedState::Unset;
    };

    // Returns whether the window counts as visible for the polling period.
    static bool update(Platform& platform, Entry& entry);

    std::array<Entry, 2> m_entries{{
        {bubble_label, HitRegion::Bubble},
        {panel_label, HitRegion::Panel},
    }};
};

// Polls on the main thread with a timer: each pass schedules the next after the busy or idle
// period. Create and destroy it on the main thread; a pass already scheduled when the loop
// is destroyed does nothing.
class PassThroughLoop {
  public:
    explicit PassThroughLoop(Platform& platform);
    ~PassThroughLoop();

    PassThroughLoop(const PassThroughLoop&) = delete;
    PassThroughLoop& operator=(const PassThroughLoop&) = delete;

  private:
    struct Shared;
    static void schedule(const std::shared_ptr<Shared>& shared, std::chrono::milliseconds delay);

    std::shared_ptr<Shared> m_shared;
};

} // namespace orvane
