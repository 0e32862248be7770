#include "core/windows/pass_through.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace orvane {

namespace {

bool in_disc(double dx, double dy, double centre_x, double centre_y, double radius) {
    const double x = dx - centre_x;
    const double y = dy - centre_y;
    return x * x + y * y <= radius * radius;
}

// Logical radius of the button (30) plus the tolerance (6).
constexpr double k_hit_radius = 36.0;

AppliedState hit_state(bool hit) {
    return hit ? AppliedState::Hit : AppliedState::Miss;
}

// Columns first to last of one row, both inside.
struct Run {
    std::int64_t first = 0;
    std::int64_t last = 0;
    bool operator==(const Run&) const = default;
};

using ColumnTest = std::function<bool(std::int64_t column)>;

// The first column in [low, high] that passes a test that fails up to some column and passes
// after it; high when none before it passes.
std::int64_t first_passing(std::int64_t low, std::int64_t high, const ColumnTest& passes) {
    while (low < high) {
        const std::int64_t middle = low + (high - low) / 2;
        if (passes(middle))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

// The pixels of a row inside a disc: the test holds on one run around the centre column, so
// each end is searched with the test itself and the run matches it exactly.
std::optional<Run> disc_run(const ColumnTest& in_row, double centre, std::int64_t width) {
    std::int64_t inside = -1;
    for (const double candidate : {std::floor(centre), std::ceil(centre)}) {
        const auto column = static_cast<std::int64_t>(candidate);
        if (column >= 0 && column < width && in_row(column)) {
            inside = column;
            break;
        }
    }
    if (inside < 0)
        return std::nullopt;
    const std::int64_t first = first_passing(0, inside, in_row);
    const std::int64_t after = first_passing(
        inside, width, [&](std::int64_t column) { return column == width || !in_row(column); });
    return Run{first, after - 1};
}

// The card's rectangle on a row, as the region's test bounds it: low <= dx <= high.
std::optional<Run> band_run(double low, double high, std::int64_t width) {
    const auto first = std::max<std::int64_t>(0, static_cast<std::int64_t>(std::ceil(low)));
    const auto last = std::min(width - 1, static_cast<std::int64_t>(std::floor(high)));
    if (first > last)
        return std::nullopt;
    return Run{first, last};
}

std::vector<Run> merged(std::vector<Run> runs) {
    std::sort(runs.begin(), runs.end(),
              [](const Run& a, const Run& b) { return a.first < b.first; });
    std::vector<Run> result;
    for (const Run& run : runs) {
        if (!result.empty() && run.first <= result.back().last + 1)
            result.back().last = std::max(result.back().last, run.last);
        else
            result.push_back(run);
    }
    return result;
}

std::vector<Run> row_runs(HitRegion region, std::int64_t row, PhysicalSize size, double s) {
    const auto width = static_cast<std::int64_t>(size.width);
    const auto dy = static_cast<double>(row);
    std::vector<Run> runs;
    auto add = [&runs](std::optional<Run> run) {
        if (run)
            runs.push_back(*run);
    };
    if (region == HitRegion::Bubble) {
        add(disc_run(
            [&](std::int64_t column) {
                return in_bubble_region(static_cast<double>(column), dy, size, s);
            },
            size.width / 2.0, width));
        return runs;
    }
    const double height = size.height;
    if (dy >= 4 * s && dy <= height - 76 * s)
        add(band_run(4 * s, size.width - 4 * s, width));
    const double centre_x = size.width - 42 * s;
    const double centre_y = height - 46 * s;
    add(disc_run(
        [&](std::int64_t column) {
            return in_disc(static_cast<double>(column), dy, centre_x, centre_y, k_hit_radius * s);
        },
        centre_x, width));
    return merged(std::move(runs));
}

} // namespace

std::vector<PhysicalRect> hit_region_rects(HitRegion region, PhysicalSize size, double s) {
    std::vector<PhysicalRect> rects;
    // The runs of the row above; its rectangles, from open_from on, grow while rows repeat them.
    std::vector<Run> open_runs;
    std::size_t open_from = 0;
    for (std::int64_t row = 0; row < static_cast<std::int64_t>(size.height); ++row) {
        const std::vector<Run> runs = row_runs(region, row, size, s);
        if (runs == open_runs) {
            for (std::size_t i = open_from; i < rects.size(); ++i)
                ++rects[i].size.height;
            continue;
        }
        open_runs = runs;
        open_from = rects.size();
        for (const Run& run : runs) {
            rects.push_back({{static_cast<std::int32_t>(run.first), static_cast<std::int32_t>(row)},
                             {static_cast<std::uint32_t>(run.last - run.first + 1), 1}});
        }
    }
    return rects;
}

bool in_bubble_region(double dx, double dy, PhysicalSize size, double s) {
    return in_disc(dx, dy, size.width / 2.0, size.height / 2.0, k_hit_radius * s);
}

bool in_panel_region(double dx, double dy, PhysicalSize size, double s) {
    const double width = size.width;
    const double height = size.height;
    // The card ends 84 px above the bottom and sits 12 px in; the grips reach 8 px beyond.
    if (dx >= 4 * s && dy <= height - 76 * s && dx <= width - 4 * s && dy >= 4 * s) {
        return true;
    }
    return in_disc(dx, dy, width - 42 * s, height - 46 * s, k_hit_radius * s);
}

Polling PassThroughTracker::run_pass(Platform& platform) {
    bool follows_pointer = false;
    for (Entry& entry : m_entries) {
        follows_pointer = update(platform, entry) || follows_pointer;
    }
    return follows_pointer ? Polling::Often : Polling::Seldom;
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
        // Forgetting the state makes the next shown pass apply it even if nothing moved: a
        // window manager that frames the window again on show reads no earlier region.
        entry.applied = AppliedState::Unset;
        entry.shaped.reset();
        return false;
    }
    if (!entry.follows_pointer) {
        shape(*window, entry);
        if (!entry.follows_pointer) {
            return false;
        }
    }
    follow_pointer(platform, *window, entry);
    return true;
}

void PassThroughTracker::shape(Window& window, Entry& entry) {
    auto size = window.outer_size();
    auto scale = window.scale_factor();
    if (!size || !scale) {
        // Read again at the next pass.
        return;
    }
    const Shape wanted{*size, *scale};
    if (entry.shaped == wanted) {
        return;
    }
    if (window.set_input_region(hit_region_rects(entry.region, *size, *scale))) {
        entry.shaped = wanted;
    } else {
        entry.follows_pointer = true;
    }
}

void PassThroughTracker::follow_pointer(Platform& platform, Window& window, Entry& entry) {
    auto pointer = platform.cursor_position();
    auto position = window.outer_position();
    auto size = window.outer_size();
    auto scale = window.scale_factor();
    if (!pointer || !position || !size || !scale) {
        return;
    }
    const double dx = pointer->x - position->x;
    const double dy = pointer->y - position->y;
    const bool hit = entry.region == HitRegion::Bubble ? in_bubble_region(dx, dy, *size, *scale)
                                                       : in_panel_region(dx, dy, *size, *scale);
    const AppliedState wanted = hit_state(hit);
    if (wanted != entry.applied) {
        // A failed call keeps the old state, so the next pass tries again.
        if (window.set_ignore_cursor_events(!hit)) {
            entry.applied = wanted;
        }
    }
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
        const Polling polling = shared->tracker.run_pass(shared->platform);
        schedule(shared, polling == Polling::Often ? k_pass_through_busy_period
                                                   : k_pass_through_idle_period);
    });
}

void PassThroughLoop::window_changed() {
    (void)m_shared->tracker.run_pass(m_shared->platform);
}

} // namespace orvane
