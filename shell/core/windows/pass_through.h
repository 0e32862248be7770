#pragma once

#include "core/windows/window_catalogue.h"
#include "platform/geometry.h"
#include "platform/platform.h"

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace orvane {

// Hit regions in window coordinates (dx, dy: pointer minus the window's outer position),
// physical pixels, s the monitor's scale factor. Boundaries are inside.

// The bubble button's disc (radius 30 logical px) with 6 px of tolerance.
bool in_bubble_region(double dx, double dy, PhysicalSize size, double s);
// The panel's card widened by 8 px for its grips, or the docked in-panel bubble.
bool in_panel_region(double dx, double dy, PhysicalSize size, double s);

enum class HitRegion { Bubble, Panel };
enum class AppliedState { Unset, Hit, Miss };
// Often: a shown window follows the pointer, so the loop polls at the busy period.
enum class Polling { Often, Seldom };

// The region as rectangles in window coordinates: exactly the pixels (dx, dy) whose test
// passes, rows of equal runs merged.
std::vector<PhysicalRect> hit_region_rects(HitRegion region, PhysicalSize size, double s);

inline constexpr std::chrono::milliseconds k_pass_through_busy_period{33};
inline constexpr std::chrono::milliseconds k_pass_through_idle_period{250};

// Gives the floating windows their hit regions. Where the window takes an input region the
// windowing system itself sends each click to the window or through it, so no click can land
// before the region is right; the region is set again only when the window is shown again or
// its size or scale changes.
// A window that refuses one follows the pointer instead, switched between receiving it and
// letting it through whenever the hit result changes. Runs on the main thread.
class PassThroughTracker {
  public:
    // One pass over `bubble` then `panel`.
    Polling run_pass(Platform& platform);

    // What the pointer-following fallback last applied.
    AppliedState state(std::string_view label) const;

  private:
    struct Shape {
        PhysicalSize size;
        double scale = 1.0;
        bool operator==(const Shape&) const = default;
    };
    struct Entry {
        std::string_view label;
        HitRegion region;
        AppliedState applied = AppliedState::Unset;
        // What the window's input region was made for; nothing before the first.
        std::optional<Shape> shaped;
        bool follows_pointer = false;
    };

    // Returns whether the window follows the pointer while shown.
    static bool update(Platform& platform, Entry& entry);
    static void shape(Window& window, Entry& entry);
    static void follow_pointer(Platform& platform, Window& window, Entry& entry);

    std::array<Entry, 2> m_entries{{
        {k_bubble_label, HitRegion::Bubble, AppliedState::Unset, std::nullopt, false},
        {k_panel_label, HitRegion::Panel, AppliedState::Unset, std::nullopt, false},
    }};
};

// Runs the passes on the main thread: at once when a window shows or changes size, then by a timer,
// every busy period while a shown window follows the pointer and every idle period otherwise
// (catching what no event reported). Create and destroy it on the main thread; a pass already
// scheduled when the loop is destroyed does nothing.
class PassThroughLoop {
  public:
    explicit PassThroughLoop(Platform& platform);
    ~PassThroughLoop();

    PassThroughLoop(const PassThroughLoop&) = delete;
    PassThroughLoop& operator=(const PassThroughLoop&) = delete;

    // A window was shown or changed size: its region follows now, not at the next timer pass.
    void window_changed();

  private:
    struct Shared;
    static void schedule(const std::shared_ptr<Shared>& shared, std::chrono::milliseconds delay);

    std::shared_ptr<Shared> m_shared;
};

} // namespace orvane
