#include "core/pass_through.h"

#include "support/fake_platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orvane {
namespace {

using testing::FakePlatform;
using testing::FakeWindow;
using testing::PlatformOp;
using testing::WindowOp;

struct RegionCase {
    const char* name;
    HitRegion region;
    PhysicalSize size;
    double scale;
    double dx;
    double dy;
    bool hit;
};

class PassThroughRegion : public ::testing::TestWithParam<RegionCase> {};

TEST_P(PassThroughRegion, DecidesWhoGetsThePointer) {
    const RegionCase& c = GetParam();
    const bool hit = c.region == HitRegion::Bubble ? in_bubble_region(c.dx, c.dy, c.size, c.scale)
                                                   : in_panel_region(c.dx, c.dy, c.size, c.scale);
    EXPECT_EQ(hit, c.hit);
}

constexpr PhysicalSize bubble1{112, 112};
constexpr PhysicalSize bubble2{224, 224};
constexpr PhysicalSize panel1{424, 700};
constexpr PhysicalSize panel2{848, 1400};

INSTANTIATE_TEST_SUITE_P(
    Points, PassThroughRegion,
    ::testing::Values(
        RegionCase{"BubbleCentre", HitRegion::Bubble, bubble1, 1, 56, 56, true},
        RegionCase{"BubbleDiscBoundary", HitRegion::Bubble, bubble1, 1, 92, 56, true},
        RegionCase{"BubbleJustOutsideTheDisc", HitRegion::Bubble, bubble1, 1, 92.01, 56, false},
        RegionCase{"BubbleCorner", HitRegion::Bubble, bubble1, 1, 4, 4, false},
        RegionCase{"BubbleScaleTwoBoundary", HitRegion::Bubble, bubble2, 2, 184, 112, true},
        RegionCase{"BubbleScaleTwoOutside", HitRegion::Bubble, bubble2, 2, 185, 112, false},
        RegionCase{"FiveLeftOfTheCardReachesTheGrip", HitRegion::Panel, panel1, 1, 7, 300, true},
        RegionCase{"NineLeftOfTheCardPasses", HitRegion::Panel, panel1, 1, 3, 300, false},
        RegionCase{"GripMarginTopBoundary", HitRegion::Panel, panel1, 1, 200, 4, true},
        RegionCase{"BottomStripAwayFromTheBubble", HitRegion::Panel, panel1, 1, 100, 660, false},
        RegionCase{"CardBottomBoundary", HitRegion::Panel, panel1, 1, 100, 624, true},
        RegionCase{"DockedBubble", HitRegion::Panel, panel1, 1, 382, 654, true},
        RegionCase{"DockedBubbleBoundary", HitRegion::Panel, panel1, 1, 382, 690, true},
        RegionCase{"BelowTheDockedBubble", HitRegion::Panel, panel1, 1, 382, 691, false},
        RegionCase{"ScaleTwoInsetIsEight", HitRegion::Panel, panel2, 2, 8, 600, true},
        RegionCase{"ScaleTwoSevenPasses", HitRegion::Panel, panel2, 2, 7, 600, false},
        RegionCase{"ScaleTwoBottomStripIs152", HitRegion::Panel, panel2, 2, 100, 1249, false},
        RegionCase{"ScaleTwoDockedBubbleRadius72", HitRegion::Panel, panel2, 2, 764, 1380, true}),
    [](const auto& info) { return std::string(info.param.name); });

std::vector<std::string> pass_through_calls(const FakeWindow& window) {
    std::vector<std::string> found;
    for (const std::string& call : window.calls()) {
        if (call.rfind("set_ignore_cursor_events", 0) == 0) {
            found.push_back(call);
        }
    }
    return found;
}

// The bubble window at (1000, 500) and a hidden panel; the pointer far from both.
class PassThroughTrackerTest : public ::testing::Test {
  protected:
    PassThroughTrackerTest() {
        bubble.position = {1000, 500};
        bubble.visible = true;
        platform.cursor = {10, 10};
    }

    FakePlatform platform;
    FakeWindow& bubble = platform.add_window("bubble", {112, 112});
    FakeWindow& panel = platform.add_window("panel", {424, 700});
    PassThroughTracker tracker;
};

TEST_F(PassThroughTrackerTest, CallsTheWindowOnlyWhenTheHitResultChanges) {
    EXPECT_EQ(tracker.run_pass(platform), Visibility::SomeVisible);
    EXPECT_EQ(tracker.run_pass(platform), Visibility::SomeVisible);
    platform.cursor = {1056, 556};
    EXPECT_EQ(tracker.run_pass(platform), Visibility::SomeVisible);
    EXPECT_EQ(tracker.run_pass(platform), Visibility::SomeVisible);

    EXPECT_EQ(pass_through_calls(bubble),
              (std::vector<std::string>{"set_ignore_cursor_events true",
                                        "set_ignore_cursor_events false"}));
    EXPECT_EQ(tracker.state("bubble"), AppliedState::Hit);
    EXPECT_EQ(tracker.state("panel"), AppliedState::Unset);
}

TEST_F(PassThroughTrackerTest, AHiddenThenShownWindowIsAppliedAgainAtOnce) {
    (void)tracker.run_pass(platform);
    bubble.visible = false;
    EXPECT_EQ(tracker.run_pass(platform), Visibility::NoneVisible);
    EXPECT_EQ(tracker.state("bubble"), AppliedState::Unset);

    bubble.visible = true;
    (void)tracker.run_pass(platform);

    EXPECT_EQ(pass_through_calls(bubble),
              (std::vector<std::string>{"set_ignore_cursor_events true",
                                        "set_ignore_cursor_events true"}));
}

TEST_F(PassThroughTrackerTest, AFailedCallIsRetriedNextPass) {
    bubble.fail(WindowOp::set_ignore_cursor_events, "no input shape");
    (void)tracker.run_pass(platform);
    EXPECT_EQ(tracker.state("bubble"), AppliedState::Unset);

    bubble.clear_failure(WindowOp::set_ignore_cursor_events);
    (void)tracker.run_pass(platform);

    EXPECT_EQ(pass_through_calls(bubble).size(), 2u);
    EXPECT_EQ(tracker.state("bubble"), AppliedState::Miss);
}

TEST_F(PassThroughTrackerTest, AFailedReadKeepsTheStateAndTheShortPeriod) {
    (void)tracker.run_pass(platform);
    platform.fail(PlatformOp::cursor_position, "no pointer");
    platform.cursor = {1056, 556};

    EXPECT_EQ(tracker.run_pass(platform), Visibility::SomeVisible);
    EXPECT_EQ(tracker.state("bubble"), AppliedState::Miss);
}

TEST_F(PassThroughTrackerTest, AFailedVisibilityQueryForgetsTheState) {
    (void)tracker.run_pass(platform);
    bubble.fail(WindowOp::is_visible, "gone");

    EXPECT_EQ(tracker.run_pass(platform), Visibility::NoneVisible);
    EXPECT_EQ(tracker.state("bubble"), AppliedState::Unset);
}

TEST_F(PassThroughTrackerTest, AMissingWindowKeepsItsState) {
    (void)tracker.run_pass(platform);
    platform.remove_window("bubble");

    EXPECT_EQ(tracker.run_pass(platform), Visibility::NoneVisible);
    EXPECT_EQ(tracker.state("bubble"), AppliedState::Miss);
}

TEST_F(PassThroughTrackerTest, ThePanelUsesItsOwnRegion) {
    panel.visible = true;
    panel.position = {500, 200};
    platform.cursor = {500 + 382, 200 + 654};

    (void)tracker.run_pass(platform);

    EXPECT_EQ(pass_through_calls(panel),
              (std::vector<std::string>{"set_ignore_cursor_events false"}));
}

// The fake, except that main-thread tasks wait in a queue for the test's thread to run them,
// as a real main loop would.
class QueuedMainThread final : public Platform {
  public:
    explicit QueuedMainThread(FakePlatform& fake) : m_fake(fake) {}

    void run_on_main_thread(std::function<void()> task) override {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
    }

    // Runs the queued tasks on this thread until `done` holds or the time is up.
    bool run_until(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            std::vector<std::function<void()>> tasks;
            {
                std::lock_guard lock(m_mutex);
                tasks.swap(m_tasks);
            }
            for (auto& task : tasks) {
                task();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    // Runs a task left queued after the loop stopped, as a main loop still running would.
    void run_leftovers() {
        (void)run_until([this] { return queue_empty(); });
    }

    Window* window(std::string_view label) override { return m_fake.window(label); }
    Result<std::vector<Monitor>> monitors() const override { return m_fake.monitors(); }
    Result<std::optional<Monitor>> primary_monitor() const override {
        return m_fake.primary_monitor();
    }
    Result<PointerPosition> cursor_position() const override { return m_fake.cursor_position(); }
    void set_window_event_handler(WindowEventHandler handler) override {
        m_fake.set_window_event_handler(std::move(handler));
    }
    void quit(int status) override { m_fake.quit(status); }
    void set_tray_tooltip(const std::string& text) override { m_fake.set_tray_tooltip(text); }
    void set_badge_count(std::optional<std::uint32_t> count) override {
        m_fake.set_badge_count(count);
    }
    Result<void> open_url(const std::string& url) override { return m_fake.open_url(url); }
    Result<void> reveal_in_folder(const std::vector<std::filesystem::path>& paths) override {
        return m_fake.reveal_in_folder(paths);
    }
    Result<bool> autostart_enabled() const override { return m_fake.autostart_enabled(); }
    Result<void> set_autostart_enabled(bool enabled) override {
        return m_fake.set_autostart_enabled(enabled);
    }
    Result<std::filesystem::path> config_dir() const override { return m_fake.config_dir(); }
    Result<std::filesystem::path> downloads_dir() const override { return m_fake.downloads_dir(); }
    std::string host_name() const override { return m_fake.host_name(); }
    Result<std::uint64_t> idle_seconds() const override { return m_fake.idle_seconds(); }
    Result<FrontWindow> front_window() const override { return m_fake.front_window(); }

  private:
    bool queue_empty() {
        std::lock_guard lock(m_mutex);
        return m_tasks.empty();
    }

    FakePlatform& m_fake;
    std::mutex m_mutex;
    std::vector<std::function<void()>> m_tasks;
};

TEST(PassThroughLoop, AppliesOnTheMainThreadAndStopsWhenDestroyed) {
    FakePlatform fake;
    FakeWindow& bubble = fake.add_window("bubble", {112, 112});
    bubble.visible = true;
    fake.cursor = {500, 500};
    QueuedMainThread platform(fake);
    {
        PassThroughLoop loop(platform);
        EXPECT_TRUE(platform.run_until([&] { return !pass_through_calls(bubble).empty(); }));
        fake.cursor = {56, 56};
        EXPECT_TRUE(platform.run_until([&] { return pass_through_calls(bubble).size() == 2; }));
    }
    const std::size_t calls_at_stop = bubble.calls().size();
    platform.run_leftovers();

    EXPECT_EQ(pass_through_calls(bubble),
              (std::vector<std::string>{"set_ignore_cursor_events true",
                                        "set_ignore_cursor_events false"}));
    EXPECT_EQ(bubble.calls().size(), calls_at_stop);
}

TEST(PassThroughLoop, NeverTouchesWindowsFromAnotherThread) {
    // The fake runs tasks at once on the calling thread, like a main loop that has ended.
    FakePlatform platform;
    FakeWindow& bubble = platform.add_window("bubble", {112, 112});
    bubble.visible = true;
    {
        PassThroughLoop loop(platform);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(bubble.calls().empty());
}

} // namespace
} // namespace orvane
