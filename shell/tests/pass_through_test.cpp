#include "core/windows/pass_through.h"

#include "support/fake_platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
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

constexpr PhysicalSize k_bubble1{112, 112};
constexpr PhysicalSize k_bubble2{224, 224};
constexpr PhysicalSize k_panel1{424, 700};
constexpr PhysicalSize k_panel2{848, 1400};

INSTANTIATE_TEST_SUITE_P(
    Points, PassThroughRegion,
    ::testing::Values(
        RegionCase{"BubbleCentre", HitRegion::Bubble, k_bubble1, 1, 56, 56, true},
        RegionCase{"BubbleDiscBoundary", HitRegion::Bubble, k_bubble1, 1, 92, 56, true},
        RegionCase{"BubbleJustOutsideTheDisc", HitRegion::Bubble, k_bubble1, 1, 92.01, 56, false},
        RegionCase{"BubbleCorner", HitRegion::Bubble, k_bubble1, 1, 4, 4, false},
        RegionCase{"BubbleScaleTwoBoundary", HitRegion::Bubble, k_bubble2, 2, 184, 112, true},
        RegionCase{"BubbleScaleTwoOutside", HitRegion::Bubble, k_bubble2, 2, 185, 112, false},
        RegionCase{"FiveLeftOfTheCardReachesTheGrip", HitRegion::Panel, k_panel1, 1, 7, 300, true},
        RegionCase{"NineLeftOfTheCardPasses", HitRegion::Panel, k_panel1, 1, 3, 300, false},
        RegionCase{"GripMarginTopBoundary", HitRegion::Panel, k_panel1, 1, 200, 4, true},
        RegionCase{"BottomStripAwayFromTheBubble", HitRegion::Panel, k_panel1, 1, 100, 660, false},
        RegionCase{"CardBottomBoundary", HitRegion::Panel, k_panel1, 1, 100, 624, true},
        RegionCase{"DockedBubble", HitRegion::Panel, k_panel1, 1, 382, 654, true},
        RegionCase{"DockedBubbleBoundary", HitRegion::Panel, k_panel1, 1, 382, 690, true},
        RegionCase{"BelowTheDockedBubble", HitRegion::Panel, k_panel1, 1, 382, 691, false},
        RegionCase{"ScaleTwoInsetIsEight", HitRegion::Panel, k_panel2, 2, 8, 600, true},
        RegionCase{"ScaleTwoSevenPasses", HitRegion::Panel, k_panel2, 2, 7, 600, false},
        RegionCase{"ScaleTwoBottomStripIs152", HitRegion::Panel, k_panel2, 2, 100, 1249, false},
        RegionCase{"ScaleTwoDockedBubbleRadius72", HitRegion::Panel, k_panel2, 2, 764, 1380, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct ShapeCase {
    const char* name;
    HitRegion region;
    PhysicalSize size;
    double scale;
};

class HitRegionRects : public ::testing::TestWithParam<ShapeCase> {};

// The windowing system decides clicks by the rectangles alone, so they must hold exactly
// the pixels the region's test lets in.
TEST_P(HitRegionRects, CoverExactlyThePixelsOfTheRegion) {
    const ShapeCase& c = GetParam();
    const std::vector<PhysicalRect> rects = hit_region_rects(c.region, c.size, c.scale);
    std::vector<int> covered(static_cast<std::size_t>(c.size.width) * c.size.height, 0);
    for (const PhysicalRect& rect : rects) {
        ASSERT_GE(rect.position.x, 0);
        ASSERT_GE(rect.position.y, 0);
        ASSERT_LE(rect.position.x + rect.size.width, c.size.width);
        ASSERT_LE(rect.position.y + rect.size.height, c.size.height);
        for (std::uint32_t y = 0; y < rect.size.height; ++y)
            for (std::uint32_t x = 0; x < rect.size.width; ++x)
                ++covered[(rect.position.y + y) * c.size.width + rect.position.x + x];
    }
    int mismatches = 0;
    for (std::uint32_t y = 0; y < c.size.height; ++y) {
        for (std::uint32_t x = 0; x < c.size.width; ++x) {
            const double dx = x;
            const double dy = y;
            const bool hit = c.region == HitRegion::Bubble
                                 ? in_bubble_region(dx, dy, c.size, c.scale)
                                 : in_panel_region(dx, dy, c.size, c.scale);
            if (covered[y * c.size.width + x] != (hit ? 1 : 0))
                ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0);
    // Rows of equal runs share one rectangle: a disc needs about one per row of its radius.
    EXPECT_LE(rects.size(), c.size.height / 2);
}

INSTANTIATE_TEST_SUITE_P(
    Windows, HitRegionRects,
    ::testing::Values(ShapeCase{"Bubble", HitRegion::Bubble, {112, 112}, 1},
                      ShapeCase{"BubbleScaleTwo", HitRegion::Bubble, {224, 224}, 2},
                      ShapeCase{"OddBubble", HitRegion::Bubble, {113, 97}, 1},
                      ShapeCase{"Panel", HitRegion::Panel, {424, 700}, 1},
                      ShapeCase{"PanelScaleTwo", HitRegion::Panel, {848, 1400}, 2},
                      ShapeCase{"PanelAtFractionalScale", HitRegion::Panel, {530, 875}, 1.25},
                      ShapeCase{"NarrowPanel", HitRegion::Panel, {60, 120}, 1},
                      ShapeCase{"EmptyWindow", HitRegion::Bubble, {0, 0}, 1}),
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

std::vector<std::string> input_region_calls(const FakeWindow& window) {
    std::vector<std::string> found;
    for (const std::string& call : window.calls()) {
        if (call.rfind("set_input_region", 0) == 0) {
            found.push_back(call);
        }
    }
    return found;
}

TEST(PassThroughShapes, ShapesEachShownWindowOncePerShowSizeAndScaleAndNeverPollsOften) {
    FakePlatform platform;
    FakeWindow& bubble = platform.add_window("bubble", {112, 112});
    FakeWindow& panel = platform.add_window("panel", {424, 700});
    bubble.visible = true;
    PassThroughTracker tracker;

    EXPECT_EQ(tracker.run_pass(platform), Polling::Seldom);
    EXPECT_FALSE(panel.input_region) << "hidden";
    panel.visible = true;
    EXPECT_EQ(tracker.run_pass(platform), Polling::Seldom);
    ASSERT_TRUE(panel.input_region);
    EXPECT_EQ(*panel.input_region, hit_region_rects(HitRegion::Panel, {424, 700}, 1));
    panel.size = {600, 700};
    (void)tracker.run_pass(platform);
    bubble.scale = 2;
    (void)tracker.run_pass(platform);
    // The window manager may frame a window afresh each time it shows.
    bubble.visible = false;
    (void)tracker.run_pass(platform);
    bubble.visible = true;
    (void)tracker.run_pass(platform);

    EXPECT_EQ(input_region_calls(bubble).size(), 3u);
    EXPECT_EQ(input_region_calls(panel).size(), 2u);
    EXPECT_EQ(*panel.input_region, hit_region_rects(HitRegion::Panel, {600, 700}, 1));
    EXPECT_TRUE(pass_through_calls(bubble).empty());
    EXPECT_TRUE(pass_through_calls(panel).empty());
}

TEST(PassThroughShapes, AWindowThatRefusesARegionFollowsThePointerInstead) {
    FakePlatform platform;
    FakeWindow& bubble = platform.add_window("bubble", {112, 112});
    bubble.visible = true;
    bubble.fail(WindowOp::set_input_region, "the display cannot shape a window's input");
    platform.cursor = {56, 56};
    PassThroughTracker tracker;

    EXPECT_EQ(tracker.run_pass(platform), Polling::Often);
    EXPECT_EQ(tracker.run_pass(platform), Polling::Often);

    EXPECT_EQ(input_region_calls(bubble).size(), 1u);
    EXPECT_EQ(pass_through_calls(bubble),
              (std::vector<std::string>{"set_ignore_cursor_events false"}));
}

// Windows that cannot take an input region, so the tracker follows the pointer: the bubble
// window at (1000, 500) and a hidden panel; the pointer far from both.
class PassThroughTrackerTest : public ::testing::Test {
  protected:
    PassThroughTrackerTest() {
        bubble.position = {1000, 500};
        bubble.visible = true;
        platform.cursor = {10, 10};
        for (FakeWindow* window : {&bubble, &panel})
            window->fail(WindowOp::set_input_region, "no input shapes");
    }

    FakePlatform platform;
    FakeWindow& bubble = platform.add_window("bubble", {112, 112});
    FakeWindow& panel = platform.add_window("panel", {424, 700});
    PassThroughTracker tracker;
};

TEST_F(PassThroughTrackerTest, CallsTheWindowOnlyWhenTheHitResultChanges) {
    EXPECT_EQ(tracker.run_pass(platform), Polling::Often);
    EXPECT_EQ(tracker.run_pass(platform), Polling::Often);
    platform.cursor = {1056, 556};
    EXPECT_EQ(tracker.run_pass(platform), Polling::Often);
    EXPECT_EQ(tracker.run_pass(platform), Polling::Often);

    EXPECT_EQ(pass_through_calls(bubble),
              (std::vector<std::string>{"set_ignore_cursor_events true",
                                        "set_ignore_cursor_events false"}));
    EXPECT_EQ(tracker.state("bubble"), AppliedState::Hit);
    EXPECT_EQ(tracker.state("panel"), AppliedState::Unset);
}

TEST_F(PassThroughTrackerTest, AHiddenThenShownWindowIsAppliedAgainAtOnce) {
    (void)tracker.run_pass(platform);
    bubble.visible = false;
    EXPECT_EQ(tracker.run_pass(platform), Polling::Seldom);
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

    EXPECT_EQ(tracker.run_pass(platform), Polling::Often);
    EXPECT_EQ(tracker.state("bubble"), AppliedState::Miss);
}

TEST_F(PassThroughTrackerTest, AFailedVisibilityQueryForgetsTheState) {
    (void)tracker.run_pass(platform);
    bubble.fail(WindowOp::is_visible, "gone");

    EXPECT_EQ(tracker.run_pass(platform), Polling::Seldom);
    EXPECT_EQ(tracker.state("bubble"), AppliedState::Unset);
}

TEST_F(PassThroughTrackerTest, AMissingWindowKeepsItsState) {
    (void)tracker.run_pass(platform);
    platform.remove_window("bubble");

    EXPECT_EQ(tracker.run_pass(platform), Polling::Seldom);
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

TEST(PassThroughLoop, PollsOftenWhileAWindowFollowsThePointerSeldomOtherwiseAndStopsWhenDestroyed) {
    using std::chrono::milliseconds;
    using Delays = std::vector<milliseconds>;
    FakePlatform platform;
    FakeWindow& bubble = platform.add_window("bubble", {112, 112});
    bubble.visible = true;
    bubble.fail(WindowOp::set_input_region, "no input shapes");
    platform.cursor = {500, 500};
    {
        PassThroughLoop loop(platform);
        EXPECT_EQ(platform.timer_delays(), (Delays{milliseconds{0}}));

        ASSERT_TRUE(platform.run_timer());
        EXPECT_EQ(platform.timer_delays(), (Delays{milliseconds{33}}));
        platform.cursor = {56, 56};
        ASSERT_TRUE(platform.run_timer());
        bubble.visible = false;
        ASSERT_TRUE(platform.run_timer());
        EXPECT_EQ(platform.timer_delays(), (Delays{milliseconds{250}}));
    }
    const std::size_t calls_at_stop = bubble.calls().size();
    // The pass scheduled before the loop went runs, touches nothing and schedules nothing.
    ASSERT_TRUE(platform.run_timer());

    EXPECT_EQ(pass_through_calls(bubble),
              (std::vector<std::string>{"set_ignore_cursor_events true",
                                        "set_ignore_cursor_events false"}));
    EXPECT_EQ(bubble.calls().size(), calls_at_stop);
    EXPECT_TRUE(platform.timer_delays().empty());
}

TEST(PassThroughLoop, ShapesAResizedWindowAtOnceAndOtherwisePollsSeldom) {
    using std::chrono::milliseconds;
    FakePlatform platform;
    FakeWindow& bubble = platform.add_window("bubble", {112, 112});
    bubble.visible = true;
    PassThroughLoop loop(platform);
    ASSERT_TRUE(platform.run_timer());
    EXPECT_EQ(platform.timer_delays(), (std::vector<milliseconds>{milliseconds{250}}));

    bubble.size = {200, 200};
    loop.window_changed();

    ASSERT_TRUE(bubble.input_region);
    EXPECT_EQ(*bubble.input_region, hit_region_rects(HitRegion::Bubble, {200, 200}, 1));
    EXPECT_EQ(platform.timer_delays(), (std::vector<milliseconds>{milliseconds{250}}));
}

} // namespace
} // namespace orvane
