/*
 * Checks the commands that show, hide and flash the indicator window and the one that reads
 * desktop activity. Each test drives a fake platform holding two windows, then looks at the
 * indicator's position and visibility, the emitted events or the returned record. Showing involves
 * finding the window, asking for the primary monitor and moving the window, and the failure test
 * pins which of these errors wins.
 */
#include "commands/monitoring.h"

#include "support/fake_platform.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using testing::FakePlatform;
using testing::FakeWindow;
using testing::WindowOp;

class MonitoringTest : public ::testing::Test {
  protected:
    MonitoringTest() {
        // The second window gives the flash test another possible receiver, so an event sent to
        // every window would be noticed.
        m_platform.add_window("panel");
        m_platform.add_window("monitor");
    }

    // The indicator is 230 × 40 logical pixels.
    FakeWindow& indicator(double scale) {
        auto& window = *m_platform.fake_window("monitor");
        // The casts truncate: at scale 1.25 the width 287.5 becomes 287, the number the last
        // centring case uses.
        window.size = PhysicalSize{static_cast<std::uint32_t>(230 * scale),
                                   static_cast<std::uint32_t>(40 * scale)};
        return window;
    }

    FakePlatform m_platform;
};

TEST_F(MonitoringTest, IndicatorIsCentredBelowTheTopOfThePrimaryWorkArea) {
    struct Case {
        double scale;
        PhysicalRect bounds;
        std::uint32_t top_bar;
        PhysicalPosition expected;
    };
    const Case cases[] = {
        // 1440 points wide at scale 2: (2880 − 460) ÷ 2 = 1210, 16 px below the bar.
        {2.0, {{0, 0}, {2880, 1800}}, 50, {1210, 66}},
        {1.0, {{0, 0}, {1440, 900}}, 25, {605, 33}},
        // An odd spare width rounds toward zero; a monitor off the origin keeps its offset.
        {1.0, {{-1921, 100}, {1921, 1080}}, 0, {-1921 + 845, 108}},
        // 8 × 1.25 = 10.
        {1.25, {{0, 0}, {1000, 800}}, 0, {(1000 - 287) / 2, 10}},
    };
    for (const Case& c : cases) {
        m_platform.monitor_list = {testing::make_monitor("main", c.bounds, c.scale, c.top_bar)};
        auto& window = indicator(c.scale);
        ASSERT_TRUE(set_monitoring(m_platform, true).ok());
        EXPECT_EQ(window.position, c.expected) << c.scale;
        EXPECT_TRUE(window.visible);
    }
}

TEST_F(MonitoringTest, OffHidesAndIsHarmlessWhenHidden) {
    auto& window = indicator(1);
    // The first call hides a window that was not shown before; it must succeed just like hiding a
    // visible one.
    ASSERT_TRUE(set_monitoring(m_platform, false).ok());
    EXPECT_FALSE(window.visible);
    ASSERT_TRUE(set_monitoring(m_platform, true).ok());
    ASSERT_TRUE(set_monitoring(m_platform, false).ok());
    EXPECT_FALSE(window.visible);
}

TEST_F(MonitoringTest, WithoutAPrimaryMonitorTheIndicatorShowsWhereItIs) {
    m_platform.primary_index.reset();
    auto& window = indicator(1);
    // An arbitrary position that centring would not produce, so an unwanted move would show.
    window.position = {7, 9};
    ASSERT_TRUE(set_monitoring(m_platform, true).ok());
    EXPECT_EQ(window.position, (PhysicalPosition{7, 9}));
    EXPECT_TRUE(window.visible);
}

TEST_F(MonitoringTest, FailuresCarryTheirTexts) {
    // Failures pile up without being cleared, which proves the order of the checks: the monitor
    // error hides the move error still set, and the missing window hides both.
    indicator(1).fail(WindowOp::set_position, "cannot move");
    EXPECT_EQ(set_monitoring(m_platform, true).error().message, "cannot move");
    m_platform.fail(testing::PlatformOp::primary_monitor, "no display");
    EXPECT_EQ(set_monitoring(m_platform, true).error().message, "no display");
    m_platform.remove_window("monitor");
    EXPECT_EQ(set_monitoring(m_platform, true).error().message, "indicator window missing");
    EXPECT_EQ(set_monitoring(m_platform, false).error().message, "indicator window missing");
    EXPECT_EQ(flash_indicator(m_platform).error().message, "window 'monitor' not found");
}

TEST_F(MonitoringTest, FlashGoesToTheIndicatorOnly) {
    ASSERT_TRUE(flash_indicator(m_platform).ok());
    const auto events = m_platform.events();
    // Stops the test here on a wrong count, since indexing an empty list below would be undefined.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].window, "monitor");
    EXPECT_EQ(events[0].event, "monitor:flash");
    EXPECT_TRUE(events[0].payload.is_null());
}

TEST_F(MonitoringTest, CollectActivityReadsTheDesktop) {
    // 59,900 ms must give 59 whole seconds; rounding would give 60. The title also loses its outer
    // spaces.
    m_platform.desktop.idle = 59'900;
    m_platform.desktop.active = 1;
    m_platform.desktop.windows = {{1, 10, PhysicalSize{800, 600}, " Inbox ", "mail"}};
    const ActivityRecord record = collect_activity(m_platform);
    EXPECT_EQ(record.idle_seconds, 59u);
    EXPECT_EQ(record.window_title, "Inbox");
    EXPECT_EQ(record.active_app, "mail");
}

} // namespace
} // namespace orvane
