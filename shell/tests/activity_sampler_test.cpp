#include "core/monitoring/activity_sampler.h"

#include "support/fake_desktop.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using testing::FakeDesktop;
using testing::FakeDesktopWindow;

constexpr PhysicalSize k_normal{800, 600};
constexpr PhysicalSize k_tray_extra{30, 22};

struct ChoiceCase {
    const char* name;
    std::optional<DesktopWindowId> active;
    std::vector<FakeDesktopWindow> windows;
    std::optional<std::string> app;
    std::optional<std::string> title;
};

class FrontWindowChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(FrontWindowChoice, NamesTheRightWindow) {
    FakeDesktop desktop;
    desktop.active = GetParam().active;
    desktop.windows = GetParam().windows;
    const ActivityRecord record = sample_activity(desktop);
    EXPECT_EQ(record.active_app, GetParam().app);
    EXPECT_EQ(record.window_title, GetParam().title);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FrontWindowChoice,
    ::testing::Values(
        ChoiceCase{"ActiveWindow",
                   2,
                   {{1, 10, k_normal, "Other", "other"}, {2, 20, k_normal, "Inbox", "mail"}},
                   "mail",
                   "Inbox"},
        ChoiceCase{"TinyActiveWindowPassedOverForTheSameApp",
                   1,
                   {{1, 10, k_tray_extra, "Tray", "mail"},
                    {3, 30, k_normal, "Other app", "other"},
                    {2, 10, k_normal, "Inbox", "mail"}},
                   "mail",
                   "Inbox"},
        ChoiceCase{"TinyActiveWindowAndNoOtherOfItsAppGivesNulls",
                   1,
                   {{1, 10, k_tray_extra, "Tray", "mail"}, {3, 30, k_normal, "Other", "other"}},
                   std::nullopt,
                   std::nullopt},
        ChoiceCase{"FortyNineHighIsTooSmall",
                   1,
                   {{1, 10, PhysicalSize{400, 49}, "Strip", "bar"}},
                   std::nullopt,
                   std::nullopt},
        ChoiceCase{"FiftyByFiftyIsKept",
                   1,
                   {{1, 10, PhysicalSize{50, 50}, "Small", "tool"}},
                   "tool",
                   "Small"},
        ChoiceCase{"UnknownSizeIsNotPassedOver",
                   1,
                   {{1, 10, std::nullopt, "Sized?", "app"}},
                   "app",
                   "Sized?"},
        ChoiceCase{"NoActiveWindowTakesTheFrontOfTheStack",
                   std::nullopt,
                   {{4, 40, k_tray_extra, "Tiny", "tiny"},
                    {5, 50, k_normal, "Editor", "code"},
                    {6, 60, k_normal, "Back", "back"}},
                   "code",
                   "Editor"},
        ChoiceCase{"NoWindowsAtAll", std::nullopt, {}, std::nullopt, std::nullopt},
        ChoiceCase{"OwnBubbleOnTopIsNotTheFrontWindow",
                   std::nullopt,
                   {{7, 70, k_normal, "Orvane Chat Bubble", "orvane-chat", true},
                    {5, 50, k_normal, "Editor", "code"}},
                   "code",
                   "Editor"},
        ChoiceCase{"OwnHiddenPanelStillActiveIsPassedOver",
                   8,
                   {{7, 70, k_normal, "Orvane Chat Bubble", "orvane-chat", true},
                    {5, 50, k_normal, "Terminal", "GNOME Terminal"},
                    {8, 70, k_normal, "Orvane Chat", "orvane-chat", true}},
                   "GNOME Terminal",
                   "Terminal"},
        ChoiceCase{"OnlyOwnWindowsGiveNulls",
                   7,
                   {{7, 70, k_normal, "Orvane Chat Bubble", "orvane-chat", true}},
                   std::nullopt,
                   std::nullopt},
        // Two programs in process namespaces of their own both report process 1.
        ChoiceCase{"ProcessOneJoinsNoWindows",
                   1,
                   {{1, 1, k_tray_extra, "Tray", "flatpak-app"},
                    {2, 1, k_normal, "Other sandboxed app", "sandboxed"}},
                   std::nullopt,
                   std::nullopt},
        ChoiceCase{
            "TextsAreTrimmed", 1, {{1, 10, k_normal, "  Inbox \t", "\n mail "}}, "mail", "Inbox"},
        ChoiceCase{"EmptyTitleIsNullWhileTheAppStays",
                   1,
                   {{1, 10, k_normal, "", "mail"}},
                   "mail",
                   std::nullopt},
        ChoiceCase{"BlankAppIsNull", 1, {{1, 10, k_normal, "Inbox", "   "}}, std::nullopt, "Inbox"},
        ChoiceCase{"MissingTitleIsNull",
                   1,
                   {{1, 10, k_normal, std::nullopt, "mail"}},
                   "mail",
                   std::nullopt},
        ChoiceCase{"InvalidUtf8IsReplaced",
                   1,
                   {{1, 10, k_normal, "Caf\xe9", "mail"}},
                   "mail",
                   "Caf\xef\xbf\xbd"}),
    [](const auto& info) { return info.param.name; });

TEST(ActivitySampler, ReadsTextsOfTheChosenWindowOnly) {
    FakeDesktop desktop;
    desktop.active = 1;
    desktop.windows = {{1, 10, k_tray_extra, "Tray", "mail"},
                       {3, 30, k_normal, "Secret plans", "other"},
                       {2, 10, k_normal, "Inbox", "mail"}};
    (void)sample_activity(desktop);
    EXPECT_EQ(desktop.texts_read, (std::vector<DesktopWindowId>{2, 2}));
}

TEST(ActivitySampler, IdleSecondsRoundDown) {
    const std::pair<std::optional<std::uint64_t>, std::uint64_t> cases[] = {
        {59'900, 59}, {60'000, 60}, {999, 0}, {std::nullopt, 0}};
    for (const auto& [milliseconds, seconds] : cases) {
        FakeDesktop desktop;
        desktop.idle = milliseconds;
        EXPECT_EQ(sample_activity(desktop).idle_seconds, seconds);
    }
}

TEST(ActivitySampler, RecordHasExactlyThreeMembersInOrder) {
    FakeDesktop desktop;
    desktop.idle = 61'000;
    desktop.active = 1;
    desktop.windows = {{1, 10, k_normal, "Inbox", std::nullopt}};
    EXPECT_EQ(to_json(sample_activity(desktop)).dump(),
              R"({"activeApp":null,"windowTitle":"Inbox","idleSeconds":61})");
}

} // namespace
} // namespace orvane
