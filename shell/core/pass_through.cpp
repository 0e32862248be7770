#include "core/pass_through.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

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
    explicit Shared(Platform& platform)
        : platform(platform), main_thread(std::this_thread::get_id()) {}

    Platform& platform;
    const std::thread::id main_thread;
    PassThroughTracker tracker;
    std::mutex mutex;
    std::condition_variable wake;
    std::atomic<bool> stopping{false};
    std::optional<Visibility> pass_result;
};

PassThroughLoop::PassThroughLoop(Platform& platform)
    : m_shared(std::make_shared<Shared>(platform)), m_thread(&PassThroughLoop::run, m_shared) {}

PassThroughLoop::~PassThroughLoop() {
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->stopping = true;
    }
    m_shared->wake.notify_all();
    // The thread never waits on the main thread except through `wake`, so this returns soon.
    m_thread.join();
}

void PassThroughLoop::run(const std::shared_ptr<Shared>& shared) {
    std::unique_lock lock(shared->mutex);
    while (!shared->stopping) {
        shared->pass_result.reset();
        lock.unlock();
        shared->platform.run_on_main_thread([shared] {
            // The owner stops the loop on the main thread, so this check cannot race it, and
            // a task left queued after the stop never touches the platform. Once the main
            // loop has ended, a platform may run tasks at once on the calling thread; windows
            // must not be touched from there.
            if (shared->stopping) {
                return;
            }
            const Visibility result = std::this_thread::get_id() == shared->main_thread
                                          ? shared->tracker.run_pass(shared->platform)
                                          : Visibility::NoneVisible;
            {
                std::lock_guard result_lock(shared->mutex);
                shared->pass_result = result;
            }
            shared->wake.notify_all();
        });
        lock.lock();
        shared->wake.wait(
            lock, [&] { return shared->stopping.load() || shared->pass_result.has_value(); });
        if (shared->stopping) {
            break;
        }
        const auto period = *shared->pass_result == Visibility::SomeVisible
                                ? pass_through_busy_period
                                : pass_through_idle_period;
        // Sleeps the whole period unless stopped; spurious wake-ups resume the wait.
        shared->wake.wait_for(lock, period, [&] { return shared->stopping.load(); });
    }
}

} // namespace orvane
