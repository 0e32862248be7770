/*
 * Checks the arithmetic that sizes, places and resizes the panel next to the bubble. Sizes are
 * requested in logical pixels and turned into physical ones by the monitor's scale, with rounding
 * and saturation at the int32 and uint32 limits. Opening uses panel_geometry, which cuts a size to
 * the work area. Dragging an edge first goes through limit_resize, and its result then goes to
 * resized_panel, which computes the new rectangle.
 */
#include "core/windows/panel_geometry.h"

#include "support/fake_platform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace orvane {
namespace {

using testing::make_monitor;

constexpr double k_nan_value = std::numeric_limits<double>::quiet_NaN();
constexpr double k_infinity = std::numeric_limits<double>::infinity();
constexpr std::int32_t k_int_min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t k_int_max = std::numeric_limits<std::int32_t>::max();
constexpr std::uint32_t k_uint_max = std::numeric_limits<std::uint32_t>::max();

struct ConversionCase {
    const char* name;
    double value;
    std::int32_t position;
    std::uint32_t size;
};

class Conversion : public ::testing::TestWithParam<ConversionCase> {};

// Halves round away from zero, so 2.5 becomes 3 and -2.5 becomes -3. The two targets differ in
// range: 3e9 stops at the int32 maximum as a position but fits as a size, and a negative value
// becomes 0 as a size. NaN gives 0 in both.
TEST_P(Conversion, RoundsHalfAwayFromZeroAndSaturates) {
    EXPECT_EQ(to_position(GetParam().value), GetParam().position);
    EXPECT_EQ(to_size(GetParam().value), GetParam().size);
}

INSTANTIATE_TEST_SUITE_P(
    Values, Conversion,
    ::testing::Values(ConversionCase{"Whole", 424.0, 424, 424}, ConversionCase{"HalfUp", 2.5, 3, 3},
                      ConversionCase{"JustBelowHalf", 2.49, 2, 2},
                      ConversionCase{"NegativeHalfAwayFromZero", -2.5, -3, 0},
                      ConversionCase{"NotANumber", k_nan_value, 0, 0},
                      ConversionCase{"AboveSignedRange", 3e9, k_int_max, 3000000000u},
                      ConversionCase{"AboveUnsignedRange", 1e10, k_int_max, k_uint_max},
                      ConversionCase{"BelowSignedRange", -3e9, k_int_min, 0},
                      ConversionCase{"Infinity", k_infinity, k_int_max, k_uint_max},
                      ConversionCase{"NegativeInfinity", -k_infinity, k_int_min, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct MoveCase {
    const char* name;
    PhysicalPosition current;
    PhysicalPosition target;
    bool needed;
};

class BubbleMoveRule : public ::testing::TestWithParam<MoveCase> {};

// One pixel of difference on both axes at once is still tolerated; two pixels on either axis call
// for a move.
TEST_P(BubbleMoveRule, MovesOnlyBeyondOnePixel) {
    EXPECT_EQ(bubble_move_needed(GetParam().current, GetParam().target), GetParam().needed);
}

// In the extreme case the distance is 4294967295, which does not fit an int32, so the difference
// has to be taken in a wider type.
INSTANTIATE_TEST_SUITE_P(
    Targets, BubbleMoveRule,
    ::testing::Values(MoveCase{"Same", {100, 100}, {100, 100}, false},
                      MoveCase{"OnePixelBothAxes", {100, 100}, {101, 99}, false},
                      MoveCase{"TwoPixelsRight", {100, 100}, {102, 100}, true},
                      MoveCase{"TwoPixelsUp", {100, 100}, {100, 98}, true},
                      MoveCase{"ExtremesDoNotOverflow", {k_int_min, 0}, {k_int_max, 0}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PanelGeometry, CutsToTheWorkAreaButNeverGrows) {
    const Monitor monitor = make_monitor("m", {{0, 0}, {1920, 1080}});
    const PanelGeometry cut = panel_geometry({2000, 1200}, monitor, {112, 112});
    // The cut leaves 8 px on each side: 1920 - 16 = 1904 and 1080 - 16 = 1064.
    EXPECT_EQ(cut.size, (PhysicalSize{1904, 1064}));
    // The offset is half the bubble's width plus 42, less the panel's width: 56 + 42 - 1904 =
    // -1806. Vertically 46 takes the place of 42, giving -962. The size after the cut is used, not
    // the requested 2000 x 1200.
    EXPECT_EQ(cut.dx, 56 + 42 - 1904);
    EXPECT_EQ(cut.dy, 56 + 46 - 1064);

    const PanelGeometry small = panel_geometry({300.4, 400.5}, monitor, {112, 112});
    // Sizes are rounded per axis. No minimum applies here, unlike in limit_resize, which would
    // raise this to 384 x 560.
    EXPECT_EQ(small.size, (PhysicalSize{300, 401}));
}

TEST(PanelGeometry, ScalesTheLogicalSizeAndTheDockPoint) {
    const Monitor monitor = make_monitor("m", {{0, 0}, {3840, 2160}}, 2.0);
    const PanelGeometry geometry = panel_geometry({424, 700}, monitor, {224, 224});
    // The distances 42 and 46 are logical and double to 84 and 92, while the bubble size is
    // already physical and is merely halved. The offsets come to -652 and -1196.
    EXPECT_EQ(geometry, (PanelGeometry{{848, 1400}, 112 + 84 - 848, 112 + 92 - 1400}));
}

// The resize cases keep pointers to these two monitors, so they need static lifetime and must not
// become locals.
const Monitor hd = make_monitor("hd", {{0, 0}, {1920, 1080}});
const Monitor uhd = make_monitor("uhd", {{0, 0}, {3840, 2160}}, 2.0);

// The panel at (1458, 346) with 424 x 700 on the scale 1 monitor; (2916, 692) with 848 x 1400
// at scale 2.
const PhysicalRect hd_panel{{1458, 346}, {424, 700}};
const PhysicalRect uhd_panel{{2916, 692}, {848, 1400}};

// A grip names the edges being dragged; the opposite edges are the ones that must stay where they
// are.
constexpr ResizeGrip k_bottom_right{HorizontalEdge::Right, VerticalEdge::Bottom};
constexpr ResizeGrip k_top_left{HorizontalEdge::Left, VerticalEdge::Top};
constexpr ResizeGrip k_top_right{HorizontalEdge::Right, VerticalEdge::Top};
constexpr ResizeGrip k_bottom_left{HorizontalEdge::Left, VerticalEdge::Bottom};

// `requested` and `limited` are logical sizes, while `panel` and `result` are physical rectangles.
// At scale 2 the same size therefore appears with doubled numbers in the rectangles.
struct ResizeCase {
    const char* name;
    const Monitor* monitor;
    PhysicalRect panel;
    ResizeGrip grip;
    LogicalSize requested;
    LogicalSize limited;
    PhysicalRect result;
};

class Resize : public ::testing::TestWithParam<ResizeCase> {};

// Runs the two steps in the order a drag needs them. resized_panel gets the limited size, so an
// error in the first step would also show up in the second.
TEST_P(Resize, LimitsTheSizeAndKeepsTheFixedEdges) {
    const ResizeCase& c = GetParam();
    // The monitor, the panel and the grip are all needed here, because the room left depends on
    // where the fixed edge lies.
    const LogicalSize limited = limit_resize(c.requested, *c.monitor, c.panel, c.grip);
    EXPECT_EQ(limited, c.limited);
    // The starting panel is passed again, since its fixed edges anchor the result. Dragging the
    // left edge changes x as well as the width.
    EXPECT_EQ(resized_panel(limited, c.monitor->scale_factor, c.panel, c.grip), c.result);
}

// The hd panel's right and bottom edges lie at 1882 and 1046. Dragging right leaves 1920 - 8 -
// 1458 = 454 of width; dragging left leaves 1882 - 8 = 1874, with x at 8. The floor of 384 x 560
// beats the work area: from x 1700 there is room for 212, yet the width is 384. With a top left
// grip the floor moves the origin to 1882 - 384 = 1498 and 1046 - 560 = 486. At scale 2 the gap is
// 16 physical: 2092 - 16 = 2076, or 1038 logical.
INSTANTIATE_TEST_SUITE_P(Grips, Resize,
                         ::testing::Values(ResizeCase{"FloorKeepsTopLeft",
                                                      &hd,
                                                      hd_panel,
                                                      k_bottom_right,
                                                      {300, 400},
                                                      {384, 560},
                                                      {{1458, 346}, {384, 560}}},
                                           ResizeCase{"FloorKeepsBottomRight",
                                                      &hd,
                                                      hd_panel,
                                                      k_top_left,
                                                      {300, 400},
                                                      {384, 560},
                                                      {{1498, 486}, {384, 560}}},
                                           ResizeCase{"RightEdgeStopsEightShortOfTheWorkArea",
                                                      &hd,
                                                      hd_panel,
                                                      k_bottom_right,
                                                      {1000, 700},
                                                      {454, 700},
                                                      {{1458, 346}, {454, 700}}},
                                           ResizeCase{"BottomEdgeStopsEightShort",
                                                      &hd,
                                                      hd_panel,
                                                      k_bottom_right,
                                                      {424, 1000},
                                                      {424, 726},
                                                      {{1458, 346}, {424, 726}}},
                                           ResizeCase{"LeftEdgeStopsEightShort",
                                                      &hd,
                                                      hd_panel,
                                                      k_bottom_left,
                                                      {5000, 700},
                                                      {1874, 700},
                                                      {{8, 346}, {1874, 700}}},
                                           ResizeCase{"TopEdgeStopsEightShort",
                                                      &hd,
                                                      hd_panel,
                                                      k_top_right,
                                                      {424, 5000},
                                                      {424, 1038},
                                                      {{1458, 8}, {424, 1038}}},
                                           ResizeCase{"HalfRoundsAwayFromZero",
                                                      &hd,
                                                      hd_panel,
                                                      k_bottom_right,
                                                      {450.5, 600.4},
                                                      {451, 600},
                                                      {{1458, 346}, {451, 600}}},
                                           ResizeCase{"NoRoomStillAllowsTheFloor",
                                                      &hd,
                                                      {{1700, 346}, {424, 700}},
                                                      k_bottom_right,
                                                      {1000, 700},
                                                      {384, 700},
                                                      {{1700, 346}, {384, 700}}},
                                           ResizeCase{"NotANumberGivesTheFloor",
                                                      &hd,
                                                      hd_panel,
                                                      k_bottom_right,
                                                      {k_nan_value, k_nan_value},
                                                      {384, 560},
                                                      {{1458, 346}, {384, 560}}},
                                           ResizeCase{"ScaleTwoLeftGripKeepsRightEdge",
                                                      &uhd,
                                                      uhd_panel,
                                                      k_bottom_left,
                                                      {500, 700},
                                                      {500, 700},
                                                      {{2764, 692}, {1000, 1400}}},
                                           ResizeCase{"ScaleTwoTopEdgeStopsSixteenPhysicalShort",
                                                      &uhd,
                                                      uhd_panel,
                                                      k_top_left,
                                                      {424, 5000},
                                                      {424, 1038},
                                                      {{2916, 16}, {848, 2076}}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvane
