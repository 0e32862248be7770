#include "commands/set_unread.h"
#include "core/tray/unread_tooltip.h"

#include "support/fake_platform.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using testing::FakePlatform;

class SetUnreadTest : public ::testing::Test {
  protected:
    SetUnreadTest() {
        m_platform.add_window("panel");
        m_platform.add_window("bubble");
        m_platform.add_window("monitor");
    }
    FakePlatform m_platform;
};

TEST_F(SetUnreadTest, SendsToBubbleThenPanelThenTrayAndBadge) {
    ASSERT_TRUE(set_unread(m_platform, 150).ok());
    const auto events = m_platform.events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].window, "bubble");
    EXPECT_EQ(events[1].window, "panel");
    for (const auto& event : events) {
        EXPECT_EQ(event.event, "unread");
        EXPECT_EQ(event.payload, 150);
    }
    EXPECT_EQ(m_platform.tray_tooltips,
              std::vector<std::string>{"Orvane Chat \u2014 150 unread messages"});
    EXPECT_EQ(m_platform.badge_counts, std::vector<std::optional<std::uint32_t>>{150u});
}

TEST_F(SetUnreadTest, ZeroIsSentAndRemovesTheBadge) {
    ASSERT_TRUE(set_unread(m_platform, 0).ok());
    ASSERT_EQ(m_platform.events().size(), 2u);
    EXPECT_EQ(m_platform.events()[0].payload, 0);
    EXPECT_EQ(m_platform.tray_tooltips, std::vector<std::string>{"Orvane Chat"});
    EXPECT_EQ(m_platform.badge_counts, std::vector<std::optional<std::uint32_t>>{std::nullopt});
}

TEST_F(SetUnreadTest, MissingPanelFailsAfterTheBubbleEvent) {
    m_platform.remove_window("panel");
    const auto result = set_unread(m_platform, 2);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().message, "window 'panel' not found");
    ASSERT_EQ(m_platform.events().size(), 1u);
    EXPECT_EQ(m_platform.events()[0].window, "bubble");
    EXPECT_TRUE(m_platform.tray_tooltips.empty());
    EXPECT_TRUE(m_platform.badge_counts.empty());
}

TEST_F(SetUnreadTest, MissingBubbleFailsBeforeAnyEvent) {
    m_platform.remove_window("bubble");
    EXPECT_EQ(set_unread(m_platform, 2).error().message, "window 'bubble' not found");
    EXPECT_TRUE(m_platform.events().empty());
}

struct TooltipCase {
    std::uint32_t count;
    std::string expected;
};

class UnreadTooltip : public ::testing::TestWithParam<TooltipCase> {};

TEST_P(UnreadTooltip, NamesTheCount) {
    EXPECT_EQ(unread_tooltip(GetParam().count), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, UnreadTooltip,
    ::testing::Values(TooltipCase{0, "Orvane Chat"},
                      TooltipCase{1, "Orvane Chat \u2014 1 unread message"},
                      TooltipCase{2, "Orvane Chat \u2014 2 unread messages"},
                      TooltipCase{1234567, "Orvane Chat \u2014 1234567 unread messages"},
                      TooltipCase{4294967295u, "Orvane Chat \u2014 4294967295 unread messages"}));

} // namespace
} // namespace orvane
