#include "commands/resize_panel.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(ResizeRequest, MapsEachFlagToItsOwnEdge) {
    const ResizeRequest left = resize_request({500, 600, true, false, false});
    EXPECT_EQ(left.size, (LogicalSize{500, 600}));
    EXPECT_EQ(left.grip.horizontal, HorizontalEdge::Left);
    EXPECT_EQ(left.grip.vertical, VerticalEdge::Bottom);
    EXPECT_EQ(left.end, ResizeEnd::Dragging);

    const ResizeRequest top = resize_request({500, 600, false, true, true});
    EXPECT_EQ(top.grip.horizontal, HorizontalEdge::Right);
    EXPECT_EQ(top.grip.vertical, VerticalEdge::Top);
    EXPECT_EQ(top.end, ResizeEnd::Done);
}

} // namespace
} // namespace orvane
