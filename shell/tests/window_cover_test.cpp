/*
 * Checks fully_covered, which tells whether a set of rectangles together hides a target
 * completely. What counts is the union of the covers, not any single one. Edges are half-open: a
 * rectangle at x 100 of width 112 holds the columns 100 to 211.
 */
#include "core/windows/window_cover.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

PhysicalRect rect(int x, int y, unsigned width, unsigned height) {
    return {{x, y}, {width, height}};
}

struct CoverCase {
    std::string name;
    std::vector<PhysicalRect> covers;
    bool covered;
};

// The bubble's window, 112 x 112 at (100, 100).
const PhysicalRect bubble = rect(100, 100, 112, 112);

class FullyCoveredTest : public ::testing::TestWithParam<CoverCase> {};

TEST_P(FullyCoveredTest, TellsWhetherAnyPixelShows) {
    EXPECT_EQ(fully_covered(bubble, GetParam().covers), GetParam().covered);
}

// The bubble spans 100 up to, but not including, 212 on both axes. Halves ending and starting at
// 156 meet with no gap, while a start at 157 leaves column 156 in sight. The frame leaves x 130 to
// 180 and y 130 to 190 open, and the added rectangle, 120 to 190 by 120 to 200, closes that. The
// huge window's width does not fit a signed 32-bit int, yet its right edge is at 2'000'000'000,
// far beyond 212.
INSTANTIATE_TEST_SUITE_P(
    Covers, FullyCoveredTest,
    ::testing::Values(
        CoverCase{"nothing_above", {}, false},
        CoverCase{"one_window_larger", {rect(0, 0, 800, 600)}, true},
        CoverCase{"exactly_its_size", {rect(100, 100, 112, 112)}, true},
        CoverCase{"one_pixel_short_on_the_right", {rect(100, 100, 111, 112)}, false},
        CoverCase{"one_pixel_short_at_the_top", {rect(100, 101, 112, 112)}, false},
        CoverCase{"two_halves_meeting", {rect(0, 0, 156, 600), rect(156, 0, 400, 600)}, true},
        CoverCase{
            "two_halves_a_pixel_apart", {rect(0, 0, 156, 600), rect(157, 0, 400, 600)}, false},
        CoverCase{"four_quarters_overlapping",
                  {rect(90, 90, 70, 70), rect(150, 90, 70, 70), rect(90, 150, 70, 70),
                   rect(150, 150, 70, 70)},
                  true},
        // A hole in the middle that none of the frame's sides reaches.
        CoverCase{"a_frame_around_a_hole",
                  {rect(90, 90, 140, 40), rect(90, 190, 140, 40), rect(90, 90, 40, 140),
                   rect(180, 90, 40, 140)},
                  false},
        CoverCase{"the_hole_closed_afterwards",
                  {rect(90, 90, 140, 40), rect(90, 190, 140, 40), rect(90, 90, 40, 140),
                   rect(180, 90, 40, 140), rect(120, 120, 70, 80)},
                  true},
        CoverCase{"windows_elsewhere", {rect(300, 0, 100, 100), rect(0, 300, 600, 50)}, false},
        CoverCase{"empty_windows", {rect(100, 100, 0, 112), rect(100, 100, 112, 0)}, false},
        // Far-off positions with large sizes: no edge may overflow.
        CoverCase{"huge_window_far_left",
                  {rect(-2'000'000'000, -2'000'000'000, 4'000'000'000u, 4'000'000'000u)},
                  true}),
    [](const ::testing::TestParamInfo<CoverCase>& info) { return info.param.name; });

// The target lies inside the cover, yet with no pixel to hide the answer is false.
TEST(FullyCovered, AnEmptyTargetIsNeverCovered) {
    EXPECT_FALSE(fully_covered(rect(10, 10, 0, 0), {rect(0, 0, 100, 100)}));
}

} // namespace
} // namespace orvane
