/*
 * Runs TrayActions with a WindowManager over the fake platform, so a menu choice is judged by its
 * effect: a window's visibility, the autostart flag, the quit status or an emitted event. Choices
 * come in through activate, which prints a failure to stderr, through activate_from_page, which
 * returns it, and through click for the mouse. The check listener carries the new marks of check
 * items back to the tray.
 */
#include "core/tray/tray_menu.h"

#include "support/fake_platform.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

using testing::FakePlatform;
using testing::FakeWindow;
using testing::PlatformOp;

// Members are built in the order they are declared, and `manager` and `actions` take the ones
// above them, so that order must stay. The store gets no folder, as these tests save no panel
// size.
class TrayActionsTest : public ::testing::Test {
  protected:
    TrayActionsTest() { bubble.visible = true; }

    FakePlatform platform;
    FakeWindow& panel = platform.add_window("panel", {424, 700});
    FakeWindow& bubble = platform.add_window("bubble", {112, 112});
    PanelState state{PanelSizes{}};
    PanelSizeStore store{std::nullopt};
    WindowManager manager{platform, state, store};
    TrayActions actions{platform, manager};
};

TEST(TrayEntries, AreTheSixEntriesInOrder) {
    std::vector<std::string> texts;
    for (const TrayEntry& entry : k_tray_entries) {
        texts.emplace_back(entry.kind == TrayEntryKind::Separator ? "---" : entry.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Open Chat", "---", "Show Chat Bubble",
                                               "Launch at Login", "---", "Quit Orvane Chat"}));
    // The indexes count the separator at 1, so 2 is the bubble entry and 3 the login entry.
    EXPECT_EQ(k_tray_entries[2].kind, TrayEntryKind::CheckItem);
    EXPECT_EQ(k_tray_entries[3].kind, TrayEntryKind::CheckItem);
}

TEST_F(TrayActionsTest, LaunchAtLoginStartsFromTheRegistration) {
    EXPECT_TRUE(actions.checked_at_start("bubble"));
    EXPECT_FALSE(actions.checked_at_start("autostart"));
    platform.autostart = true;
    EXPECT_TRUE(actions.checked_at_start("autostart"));
    // A registration that cannot be read shows as unchecked, although the flag behind it is still
    // true.
    platform.fail(PlatformOp::autostart_enabled, "unreadable");
    EXPECT_FALSE(actions.checked_at_start("autostart"));
}

TEST_F(TrayActionsTest, EntriesDoTheirWork) {
    actions.activate("autostart", true);
    EXPECT_TRUE(platform.autostart);
    actions.activate("autostart", false);
    EXPECT_FALSE(platform.autostart);

    actions.activate("bubble", false);
    EXPECT_FALSE(bubble.visible);
    EXPECT_FALSE(state.bubble_enabled());

    // The checked value means nothing to a plain item: open is given false and still shows the
    // panel.
    actions.activate("open", false);
    EXPECT_TRUE(panel.visible);

    actions.activate("unknown", true);
    EXPECT_FALSE(platform.quit_status);
    actions.activate("quit", false);
    EXPECT_EQ(platform.quit_status, 0);
}

TEST_F(TrayActionsTest, APageSeesTheMenuAndItsChoicesMoveTheTrayMarks) {
    std::vector<std::string> marks;
    // The listener holds `marks` by reference, and `marks` is gone when the test body ends, before
    // `actions` is, so no choice may be made after that.
    actions.set_check_listener([&](std::string_view id, bool checked) {
        marks.push_back(std::string(id) + "=" + std::to_string(checked));
    });
    EXPECT_FALSE(actions.view().tray_shown);
    actions.set_tray_shown(true);
    EXPECT_TRUE(actions.view().tray_shown);

    ASSERT_TRUE(actions.activate_from_page("bubble", false).ok());
    ASSERT_TRUE(actions.activate_from_page("autostart", true).ok());
    EXPECT_FALSE(bubble.visible);
    const TrayMenuView view = actions.view();
    EXPECT_FALSE(view.bubble);
    EXPECT_TRUE(view.autostart);
    EXPECT_EQ(marks, (std::vector<std::string>{"bubble=0", "autostart=1"}));

    platform.fail(PlatformOp::autostart_enabled, "unreadable");
    EXPECT_FALSE(actions.view().autostart);
    // An unknown id comes back to the page as an error that names it.
    EXPECT_EQ(actions.activate_from_page("search", true).error().message,
              "the tray menu has no entry search");
    ASSERT_TRUE(actions.activate_from_page("quit", false).ok());
    EXPECT_EQ(platform.quit_status, 0);
    EXPECT_EQ(marks.size(), 2u) << "only check items move a mark";
}

TEST_F(TrayActionsTest, FailuresBecomeOneErrorLine) {
    // The platform owns its windows, so the fixture's `bubble` reference is not used after this
    // line.
    platform.remove_window("bubble");
    ::testing::internal::CaptureStderr();
    actions.activate("bubble", true);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "orvane-chat: window 'bubble' not found\n");
    EXPECT_TRUE(state.bubble_enabled());
}

struct ClickCase {
    const char* name;
    MouseButton button;
    ButtonState state;
    bool toggles;
};

class TrayClick : public TrayActionsTest, public ::testing::WithParamInterface<ClickCase> {};

// The panel starts hidden, so being visible afterwards means the click toggled it.
TEST_P(TrayClick, OnlyALeftReleaseTogglesThePanel) {
    actions.click(GetParam().button, GetParam().state);
    EXPECT_EQ(panel.visible, GetParam().toggles);
}

INSTANTIATE_TEST_SUITE_P(
    Clicks, TrayClick,
    ::testing::Values(ClickCase{"LeftUp", MouseButton::Left, ButtonState::Up, true},
                      ClickCase{"LeftDown", MouseButton::Left, ButtonState::Down, false},
                      ClickCase{"RightUp", MouseButton::Right, ButtonState::Up, false},
                      ClickCase{"MiddleUp", MouseButton::Middle, ButtonState::Up, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrayActionsTest, LeftClickOnAShownPanelAsksItToClose) {
    panel.visible = true;
    actions.click(MouseButton::Left, ButtonState::Up);
    ASSERT_EQ(platform.events().size(), 1u);
    EXPECT_EQ(platform.events()[0].event, "panel:close");
    EXPECT_TRUE(panel.visible);
}

} // namespace
} // namespace orvane
