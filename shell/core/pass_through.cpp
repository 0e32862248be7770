#include "core/pass_through.h"

namespace orvane {

namespace {

bool in_disc(double dx, double dy, double centre_x, double centre_y, double radius) {
    const double x = dx - centre_x;
    const double y = dy - centre_y;
    return x * x + y * y <= radius * radius;
}

// Logical radius of the button (30) plus the tolerance (6).
constexpr double hit_radius = 36.0;

AppliedState hit_state(bool hit) {
    return hit ? AppliedState::Hit : AppliedState::Miss;
}

} // namespace

bool in_bubble_region(double dx, double dy, PhysicalSize size, double s) {
    return in_disc(dx, dy, size.width / 2.0, size.height / 2.0, hit_radius * s);
}

bool in_panel_region(double dx, double dy, PhysicalSize size, double s) {
    const double width = size.width;
    const double height = size.height;
    // The card ends 84 px above the bottom and sits 12 px in; the grips reach 8 px beyond.
    if (dx >= 4 * s && dy <= height - 76 * s && dx <= width - 4 * s && dy >= 4 * s) {
        return true;
    }
    return in_disc(dx, dy, width - 42 * s, height - 46 * s, hit_radius * s);
}

Visibility PassThroughTracker::run_pass(Platform& platform) {
    bool any_visible = false;
    for (Entry& entry : m_entries) {
        any_visible = update(platform, entry) || any_visible;
    }
    return any_visible ? Visibility::SomeVisible : Visibility::NoneVisible;
}

AppliedState PassThroughTracker::state(std::string_view label) const {
    for (const Entry& entry : m_entries) {
        if (entry.label == label) {
            return entry.applied;
        }
    }
    return AppliedState::Unset;
}

bool PassThroughTracker::update(Platform& platform, Entry& entry) {
    Window* window = platform.window(entry.label);
    if (window == nullptr) {
        return false;
    }
    auto visible = window->is_visible();
    if (!visible || !*visible) {
        // Forgetting the state makes the next shown pass apply it even if nothing moved.
        entry.applied = AppliedState::Unset;
        return false;
    }
    auto pointer = platform.cursor_position();
    auto position = window->outer_position();
    auto size = window->outer_size();
    auto scale = window->scale_factor();
    if (!pointer || !position || !size || !scale) {
        return true;
    }
    const double dx = pointer->x - position->x;
    const double dy = pointer->y - position->y;
    const bool hit = entry.region == HitRegion::Bubble ? in_bubble_region(dx, dy, *size, *scale)
                                                       : in_panel_region(dx, dy, *size, *scale);
    const AppliedState wanted = hit_state(hit);
    if (wanted != entry.applied) {
        // A failed call keeps the old state, so the next pass tries again.
        if (window->set_ignore_cursor_events(!hit)) {
            entry.applied = wanted;
        }
    }
    return true;
}

struct PassThroughLoop::Shared {
    explicit Shared(Platform& platform) : platform(platform) {}

    Platform& platform;
    PassThroughTracker tracker;
    bool stopped = false;
};

PassThroughLoop::PassThroughLoop(Platform& platform)
    : m_shared(std::make_shared<Shared>(platform)) {
    schedule(m_shared, std::chrono::milliseconds{0});
}

PassThroughLoop::~PassThroughLoop() {
    m_shared->stopped = true;
}

void PassThroughLoop::schedule(const std::shared_ptr<Shared>& shared,
                               std::chrono::milliseconds delay) {
    shared->platform.run_after(delay, [shared] {
        // The platform may be gone with the loop; a stopped loop never touches it.
        if (shared->stopped) {
            return;
        }
        const Visibility result = shared->tracker.run_pass(shared->platform);
        schedule(shared, result == Visibility::SomeVisible ? pass_through_busy_period
                                                           : pass_through_idle_period);
    });
}

} // namespace orvane
