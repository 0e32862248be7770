/*
 * Checks where a dialog of a preferred size lands in a monitor's work area. Each case compares the
 * exact rectangle, then checks separately that all four edges stay inside the area, so a wrongly
 * computed expectation that spills over the edge also fails.
 */
#include "core/windows/dialog_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

namespace orvane {
namespace {

struct Case {
    const char* name;
    PhysicalRect work_area;
    PhysicalSize preferred;
    double scale;
    PhysicalRect expected;
};

class DialogPlacement : public testing::TestWithParam<Case> {};

TEST_P(DialogPlacement, FitsInsideTheWorkArea) {
    const Case& c = GetParam();
    const PhysicalRect placed = dialog_placement(c.work_area, c.preferred, c.scale);
    EXPECT_EQ(placed, c.expected);
    EXPECT_GE(placed.position.x, c.work_area.position.x);
    EXPECT_GE(placed.position.y, c.work_area.position.y);
    // Position plus size is added in 64 bits, so a far edge can't wrap around in a narrower type.
    EXPECT_LE(placed.position.x + static_cast<std::int64_t>(placed.size.width),
              c.work_area.position.x + static_cast<std::int64_t>(c.work_area.size.width));
    EXPECT_LE(placed.position.y + static_cast<std::int64_t>(placed.size.height),
              c.work_area.position.y + static_cast<std::int64_t>(c.work_area.size.height));
}

// The dialog is centred and keeps a margin of 24 times the scale on each side. With the top bar, x
// = (1920 - 1096) / 2 = 412 and y = 30 + (1050 - 822) / 2 = 144. At scale 2 the margin is 48, so
// the height shrinks to 800 - 96 = 704 while 1096 still fits in 1104. An area smaller than its
// margins gives a 1 x 1 dialog, and a NaN scale gives the same result as 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, DialogPlacement,
    testing::Values(
        // The chooser that opened 1,096 x 822 at y = 273 on a 1,080-pixel screen.
        Case{"full_hd_below_a_top_bar",
             {{0, 30}, {1920, 1050}},
             {1096, 822},
             1,
             {{412, 144}, {1096, 822}}},
        Case{"too_small_for_it", {{0, 0}, {1024, 600}}, {1096, 822}, 1, {{24, 24}, {976, 552}}},
        Case{"hidpi_margins_count_double",
             {{0, 0}, {1200, 800}},
             {1096, 822},
             2,
             {{52, 48}, {1096, 704}}},
        Case{"second_monitor_to_the_left",
             {{-1280, 100}, {1280, 924}},
             {800, 600},
             1,
             {{-1040, 262}, {800, 600}}},
        Case{"tinier_than_the_margins", {{10, 10}, {30, 30}}, {1096, 822}, 1, {{24, 24}, {1, 1}}},
        Case{"scale_not_a_number",
             {{0, 0}, {1024, 600}},
             {1096, 822},
             std::nan(""),
             {{24, 24}, {976, 552}}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvane
