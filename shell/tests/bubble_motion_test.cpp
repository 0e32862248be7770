#include "core/windows/bubble_motion.h"

#include "support/fake_platform.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace orvane {
namespace {

using std::chrono::milliseconds;
using Delays = std::vector<milliseconds>;

class BubbleMotionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m_bubble.visible = true;
        m_platform.desktop.idle = 1'000;
    }

    // The values told to the bubble page so far, in order.
    std::vector<bool> told() const {
        std::vector<bool> values;
        for (const auto& event : m_platform.events()) {
            EXPECT_EQ(event.window, "bubble");
            EXPECT_EQ(event.event, "bubble:motion");
            values.push_back(event.payload.get<bool>());
        }
        return values;
    }

    testing::FakePlatform m_platform;
    testing::FakeWindow& m_bubble = m_platform.add_window("bubble");
    BubbleMotion m_motion{m_platform};
};

TEST_F(BubbleMotionTest, StopsOnceThePersonIsAwayAndResumesWithinAPollOfTheirReturn) {
    m_motion.check();
    EXPECT_EQ(told(), std::vector<bool>{true});
    // The next read is planned for the moment the person would count as away.
    EXPECT_EQ(m_platform.timer_delays(), (Delays{milliseconds{59'000}}));

    // Input meanwhile: the read finds them active and plans for their new idle time.
    m_platform.desktop.idle = 20'000;
    ASSERT_TRUE(m_platform.run_timer());
    EXPECT_EQ(told(), std::vector<bool>{true});
    EXPECT_EQ(m_platform.timer_delays(), (Delays{milliseconds{40'000}}));

    m_platform.desktop.idle = 60'000;
    ASSERT_TRUE(m_platform.run_timer());
    EXPECT_EQ(told(), (std::vector<bool>{true, false}));
    EXPECT_EQ(m_platform.timer_delays(), (Delays{k_away_poll}));

    m_platform.desktop.idle = 61'000;
    ASSERT_TRUE(m_platform.run_timer());
    EXPECT_EQ(told(), (std::vector<bool>{true, false}));

    m_platform.desktop.idle = 40;
    ASSERT_TRUE(m_platform.run_timer());
    EXPECT_EQ(told(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(m_platform.timer_delays(), (Delays{milliseconds{59'960}}));
}

TEST_F(BubbleMotionTest, StopsWhileTheScreenSaverRunsAndWaitsForItsEndToBeTold) {
    m_motion.check();
    // Away as well: still no read is planned, the saver's end is an event.
    m_platform.desktop.idle = 600'000;
    m_platform.desktop.screen_saver = true;
    m_motion.check();
    EXPECT_EQ(told(), (std::vector<bool>{true, false}));
    // Only the read planned before the saver, which is dropped.
    ASSERT_TRUE(m_platform.run_timer());
    EXPECT_FALSE(m_platform.run_timer());
    EXPECT_EQ(told(), (std::vector<bool>{true, false}));

    m_platform.desktop.idle = 30;
    m_platform.desktop.screen_saver = false;
    m_motion.check();
    EXPECT_EQ(told(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(m_platform.timer_delays(), (Delays{milliseconds{59'970}}));
}

TEST_F(BubbleMotionTest, StopsWhileTheWindowIsCoveredOrHiddenWithoutReadingOnMeanwhile) {
    m_motion.check();
    // Covered: only the window's next event can change the answer, so nothing is planned,
    // and the read planned before is dropped.
    m_bubble.seen = false;
    m_motion.check();
    EXPECT_EQ(told(), (std::vector<bool>{true, false}));
    ASSERT_TRUE(m_platform.run_timer());
    EXPECT_FALSE(m_platform.run_timer());
    EXPECT_EQ(told(), (std::vector<bool>{true, false}));

    m_bubble.seen = true;
    m_motion.check();
    m_bubble.visible = false;
    m_motion.check();
    EXPECT_EQ(told(), (std::vector<bool>{true, false, true, false}));
}

TEST_F(BubbleMotionTest, FollowsTheScreenSaverAloneWhereNoIdleTimeCanBeRead) {
    m_platform.desktop.idle.reset();
    m_motion.check();
    EXPECT_EQ(told(), std::vector<bool>{true});
    EXPECT_EQ(m_platform.timer_delays(), (Delays{k_away_after}));
}

} // namespace
} // namespace orvane
