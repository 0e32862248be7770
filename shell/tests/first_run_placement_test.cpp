/*
 * Checks where the bubble window lands on a first run, from the plain arithmetic up to the whole
 * operation. The margin and position cases call pure functions with a scale or a monitor. The
 * PlaceBubble cases run place_bubble_on_first_run against a fake platform whose config folder is a
 * real temporary directory, because the presence of a state file there decides whether the bubble
 * is moved.
 */
#include "core/windows/first_run_placement.h"

#include "core/windows/window_state_store.h"
#include "support/fake_platform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <stdlib.h>

namespace orvane {
namespace {

using testing::FakePlatform;
using testing::make_monitor;
using testing::PlatformOp;
using testing::WindowOp;

struct MarginCase {
    const char* name;
    double scale;
    std::int32_t margin;
};

class FirstRunMargin : public ::testing::TestWithParam<MarginCase> {};

// The margin is 24 times the scale with the fraction dropped: 1.1 gives 26.4 and so 26. NaN
// becomes 0, and products outside the int32 range stop at its nearest end, since converting such a
// double directly would be undefined behaviour.
TEST_P(FirstRunMargin, IsTwentyFourLogicalPixelsTruncated) {
    EXPECT_EQ(first_run_margin(GetParam().scale), GetParam().margin);
}

INSTANTIATE_TEST_SUITE_P(
    Scales, FirstRunMargin,
    ::testing::Values(MarginCase{"One", 1.0, 24}, MarginCase{"Two", 2.0, 48},
                      MarginCase{"OneAndAQuarterTruncates", 1.25, 30},
                      MarginCase{"FractionTruncatesTowardZero", 1.1, 26},
                      MarginCase{"NotANumber", std::nan(""), 0},
                      MarginCase{"HugeSaturates", 1e12, std::numeric_limits<std::int32_t>::max()},
                      MarginCase{"InfinitySaturates", std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<std::int32_t>::max()},
                      MarginCase{"NegativeInfinitySaturates",
                                 -std::numeric_limits<double>::infinity(),
                                 std::numeric_limits<std::int32_t>::min()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FirstRunPosition, BottomRightOfTheWorkAreaAtScaleOne) {
    // A 28 px bar at the top; the work area runs from y 28 to 1080.
    const Monitor monitor = make_monitor("m", {{0, 0}, {1920, 1080}}, 1.0, 28);
    // The right edge gives 1920 - 112 - 24 = 1784 and the bottom edge 1080 - 112 - 24 = 944.
    EXPECT_EQ(first_run_position(monitor, {112, 112}), (PhysicalPosition{1784, 944}));
}

TEST(FirstRunPosition, DoublesEveryDistanceAtScaleTwo) {
    Monitor monitor = make_monitor("m", {{0, 0}, {3840, 2160}}, 2.0);
    monitor.work_area = {{0, 0}, {3840, 2100}}; // a dock of 60 physical px at the bottom
    // The margin grows to 48 while the bubble size is already physical: 3840 - 224 - 48 = 3568,
    // and 2100 - 224 - 48 = 1828 measured from the work area, not the monitor.
    EXPECT_EQ(first_run_position(monitor, {224, 224}), (PhysicalPosition{3568, 1828}));
}

TEST(FirstRunPosition, FollowsAMonitorLeftOfTheOrigin) {
    const Monitor monitor = make_monitor("m", {{-1280, 0}, {1280, 1024}});
    // The work area's origin must be added, or the bubble would land on another monitor: -1280 +
    // 1280 - 112 - 24 = -136.
    EXPECT_EQ(first_run_position(monitor, {112, 112}), (PhysicalPosition{-136, 888}));
}

TEST(FirstRunPosition, SaturatesInsteadOfOverflowing) {
    Monitor monitor = make_monitor("m", {{0, 0}, {1, 1}});
    monitor.work_area = {{std::numeric_limits<std::int32_t>::max(), 0}, {4000000000u, 10}};
    // A NaN scale makes the margin 0, so with an empty bubble the result is the bare work area
    // corner: x would pass the int32 maximum and is held there, y is 0 + 10.
    monitor.scale_factor = std::nan("");
    const PhysicalPosition position = first_run_position(monitor, {0, 0});
    EXPECT_EQ(position.x, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(position.y, 10);
}

class PlaceBubble : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orvane-first-run-XXXXXX").string();
        // mkdtemp replaces the trailing X characters inside the buffer it is given, so the string
        // must be writable and holds the real folder name only after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_platform.config_path = m_folder;
        m_platform.monitor_list = {make_monitor("primary", {{0, 0}, {1920, 1080}}, 1.0, 28)};
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    std::filesystem::path m_folder;
    FakePlatform m_platform;
};

TEST_F(PlaceBubble, MovesTheBubbleWhenNoStateFileExists) {
    auto& bubble = m_platform.add_window("bubble", {112, 112});
    ASSERT_TRUE(place_bubble_on_first_run(m_platform).ok());
    EXPECT_EQ(bubble.position, (PhysicalPosition{1784, 944}));
}

TEST_F(PlaceBubble, LeavesTheBubbleAloneWhenTheStateFileExistsEvenIfCorrupt) {
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // placement looks. Existence alone counts; the content need not parse.
    std::ofstream(m_folder / k_window_state_file_name) << "not json";
    auto& bubble = m_platform.add_window("bubble", {112, 112});
    ASSERT_TRUE(place_bubble_on_first_run(m_platform).ok());
    EXPECT_TRUE(bubble.calls().empty());
}

TEST_F(PlaceBubble, PlacesWhenTheConfigFolderCannotBeResolved) {
    // With no folder to look in, placement treats the run as a first run instead of failing.
    m_platform.fail(PlatformOp::config_dir, "no home");
    auto& bubble = m_platform.add_window("bubble", {112, 112});
    ASSERT_TRUE(place_bubble_on_first_run(m_platform).ok());
    EXPECT_EQ(bubble.position, (PhysicalPosition{1784, 944}));
}

TEST_F(PlaceBubble, WithoutAPrimaryMonitorEndsWithoutPlacing) {
    // The monitor stays in the list; only its role as primary is taken away. That counts as
    // success with nothing done, unlike a failing monitor query.
    m_platform.primary_index.reset();
    auto& bubble = m_platform.add_window("bubble", {112, 112});
    ASSERT_TRUE(place_bubble_on_first_run(m_platform).ok());
    EXPECT_TRUE(bubble.calls().empty());
}

TEST_F(PlaceBubble, FailuresCarryTheirText) {
    // No bubble has been added yet, so the window lookup fails. Each later step clears the
    // previous failure before setting its own, so that the expected message can come from one
    // source only. The calls must also leave no state file behind, or the next one would skip
    // placement.
    EXPECT_EQ(place_bubble_on_first_run(m_platform).error().message, "window 'bubble' not found");

    auto& bubble = m_platform.add_window("bubble", {112, 112});
    m_platform.fail(PlatformOp::primary_monitor, "monitor query failed");
    EXPECT_EQ(place_bubble_on_first_run(m_platform).error().message, "monitor query failed");
    m_platform.clear_failure(PlatformOp::primary_monitor);

    bubble.fail(WindowOp::outer_size, "size unknown");
    EXPECT_EQ(place_bubble_on_first_run(m_platform).error().message, "size unknown");
    bubble.clear_failure(WindowOp::outer_size);

    bubble.fail(WindowOp::set_position, "move refused");
    EXPECT_EQ(place_bubble_on_first_run(m_platform).error().message, "move refused");
}

} // namespace
} // namespace orvane
