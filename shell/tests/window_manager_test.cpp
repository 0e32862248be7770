/*
 * Drives WindowManager against the in-memory platform and compares the rectangles, visibility,
 * events and errors it leaves with numbers worked out by hand. The panel's dock point lies 42 px
 * from its right edge and 46 px from its bottom edge, and the bubble's centre belongs on it. For a
 * 424 x 700 panel at scale 1 the bubble's corner is therefore the panel's corner plus (326, 598).
 * The panel is kept 8 logical px inside the work area. Tests play the windowing system by writing
 * fields such as position and button_down, then call the manager.
 */
#include "core/windows/window_manager.h"

#include "support/fake_platform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

namespace orvane {
namespace {

using testing::FakePlatform;
using testing::FakeWindow;
using testing::make_monitor;
using testing::WindowOp;

// The process id and the counter keep folders apart between runs and between tests. Any leftover
// is removed and the folder is not created here; the store has to make it when it saves.
std::filesystem::path fresh_folder() {
    static int counter = 0;
    auto folder = std::filesystem::temp_directory_path() /
                  ("orvane-wm-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(folder);
    return folder;
}

// A file that cannot be opened reads as an empty string, so absence is checked with exists
// instead.
std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A 1920 x 1080 screen (or 3840 x 2160 at scale 2) with the panel hidden and the bubble shown.
class WindowManagerTest : public ::testing::Test {
  protected:
    // Sizes given to the platform are physical, so scale 2 doubles them (the panel is 848 x 1400),
    // while PanelSizes stays logical. The manager is already built when this body adds the
    // windows; it looks them up by label when it is called.
    explicit WindowManagerTest(double scale = 1.0) {
        platform.monitor_list = {make_monitor(
            "screen", {{0, 0}, {to_size(1920 * scale), to_size(1080 * scale)}}, scale)};
        panel = &platform.add_window("panel", {to_size(424 * scale), to_size(700 * scale)});
        bubble = &platform.add_window("bubble", {to_size(112 * scale), to_size(112 * scale)});
        bubble->visible = true;
        panel->scale = bubble->scale = scale;
    }

    ~WindowManagerTest() override { std::filesystem::remove_all(config); }

    std::filesystem::path size_file() const { return config / "panel-size.json"; }

    FakePlatform platform;
    FakeWindow* panel = nullptr;
    FakeWindow* bubble = nullptr;
    PanelState state{PanelSizes{}};
    const std::filesystem::path config = fresh_folder();
    PanelSizeStore store{config};
    WindowManager manager{platform, state, store};
};

// `bubble` is where the bubble stands before opening, `bubble_after` where it ends once the panel
// has been pushed inside the work area. Positions and sizes are physical.
struct PlacementCase {
    const char* name;
    double scale;
    PhysicalPosition bubble;
    PhysicalRect panel;
    PhysicalPosition bubble_after;
};

class OpenPanel : public WindowManagerTest, public ::testing::WithParamInterface<PlacementCase> {
  protected:
    OpenPanel() : WindowManagerTest(GetParam().scale) {}
};

TEST_P(OpenPanel, PutsTheDockPointOnTheBubbleInsideTheWorkArea) {
    const PlacementCase& c = GetParam();
    bubble->position = c.bubble;

    ASSERT_TRUE(manager.open_panel().ok());

    EXPECT_TRUE(panel->visible);
    EXPECT_TRUE(panel->focused);
    EXPECT_EQ((PhysicalRect{panel->position, panel->size}), c.panel);
    EXPECT_EQ(bubble->position, c.bubble_after);
    // Opening leaves the bubble to dock_bubble, called by the page after its animation starts.
    EXPECT_TRUE(bubble->visible);
    const auto events = platform.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].window, "panel");
    EXPECT_EQ(events[0].event, "panel:open");
    // Logical pixels within the panel, so the numbers are the same at scale 2: 424 - 42 and 700 -
    // 46.
    EXPECT_EQ(events[0].payload, (nlohmann::json{{"originX", 382.0}, {"originY", 654.0}}));
}

// TopLeft: the bubble at (0, 0) asks for a panel at (-326, -598), which is pushed to (8, 8), and
// the bubble goes along to (334, 606). BottomRightPartlyOffScreen: (1574, 462) is cut back to 1920
// - 8 - 424 = 1488 and 1080 - 8 - 700 = 372. At scale 2 the margin is 16 and the offset (652,
// 1196), which puts the bubble of ScaleTwoTopLeft at (668, 1212).
INSTANTIATE_TEST_SUITE_P(
    Corners, OpenPanel,
    ::testing::Values(
        PlacementCase{
            "FirstRunCornerNeedsNoPush", 1, {1784, 944}, {{1458, 346}, {424, 700}}, {1784, 944}},
        PlacementCase{"TopLeft", 1, {0, 0}, {{8, 8}, {424, 700}}, {334, 606}},
        PlacementCase{"TopRight", 1, {1808, 0}, {{1482, 8}, {424, 700}}, {1808, 606}},
        PlacementCase{"BottomLeft", 1, {0, 968}, {{8, 370}, {424, 700}}, {334, 968}},
        PlacementCase{
            "BottomRightPartlyOffScreen", 1, {1900, 1060}, {{1488, 372}, {424, 700}}, {1814, 970}},
        PlacementCase{"ScaleTwoTopLeft", 2, {0, 0}, {{16, 16}, {848, 1400}}, {668, 1212}},
        PlacementCase{"ScaleTwoTopRight", 2, {3600, 0}, {{2948, 16}, {848, 1400}}, {3600, 1212}},
        PlacementCase{"ScaleTwoBottomLeft", 2, {0, 2000}, {{16, 744}, {848, 1400}}, {668, 1940}},
        PlacementCase{
            "ScaleTwoBottomRight", 2, {3800, 2120}, {{2976, 744}, {848, 1400}}, {3628, 1940}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowManagerTest, OversizedPanelIsCutWithoutTouchingTheStoredSizes) {
    const PanelSizes huge{{2000, 1200}, {3000, 2000}};
    state.set_current_size(huge.compact);
    bubble->position = {1784, 944};

    ASSERT_TRUE(manager.open_panel().ok());

    // The window gets 1920 - 2 * 8 by 1080 - 2 * 8, while the size in the state stays at 2000 x
    // 1200.
    EXPECT_EQ((PhysicalRect{panel->position, panel->size}), (PhysicalRect{{8, 8}, {1904, 1064}}));
    EXPECT_EQ(state.sizes().compact, huge.compact);
}

TEST_F(WindowManagerTest, OpeningAShownPanelOnlyFocusesIt) {
    panel->visible = true;
    panel->clear_calls();

    ASSERT_TRUE(manager.open_panel().ok());

    EXPECT_EQ(panel->calls(), (std::vector<std::string>{"is_visible", "set_focus"}));
    EXPECT_TRUE(platform.events().empty());
}

TEST_F(WindowManagerTest, ToggleAsksAShownPanelToClose) {
    panel->visible = true;

    ASSERT_TRUE(manager.toggle_panel().ok());

    // toggle_panel sends a request and leaves the window shown; hiding it is the work of
    // hide_panel.
    EXPECT_TRUE(panel->visible);
    const auto events = platform.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, "panel:close");
    EXPECT_TRUE(events[0].payload.is_null());
}

TEST_F(WindowManagerTest, DockBubbleHidesTheBubbleOnlyWhileThePanelIsShown) {
    // With the panel hidden this succeeds and does nothing, so the bubble cannot vanish with
    // nothing in its place.
    ASSERT_TRUE(manager.dock_bubble().ok());
    EXPECT_TRUE(bubble->visible);

    ASSERT_TRUE(manager.open_panel().ok());
    ASSERT_TRUE(manager.dock_bubble().ok());
    EXPECT_FALSE(bubble->visible);
}

TEST_F(WindowManagerTest, DraggedPanelBringsTheBubbleBackWhereTheInPanelBubbleWas) {
    bubble->position = {1784, 944};
    ASSERT_TRUE(manager.open_panel().ok());
    ASSERT_TRUE(manager.dock_bubble().ok());

    panel->position = {600, 200};
    ASSERT_TRUE(manager.bubble_follow().ok());
    EXPECT_EQ(bubble->position, (PhysicalPosition{926, 798}));

    ASSERT_TRUE(manager.hide_panel().ok());
    EXPECT_FALSE(panel->visible);
    EXPECT_TRUE(bubble->visible);
    EXPECT_EQ(bubble->position, (PhysicalPosition{926, 798}));
}

TEST_F(WindowManagerTest, BubbleFollowSkipsMovesOfOnePixel) {
    bubble->position = {1784, 944};
    ASSERT_TRUE(manager.open_panel().ok());
    // One pixel off the opened (1458, 346) on each axis, which would put the bubble at (1785,
    // 943).
    panel->position = {1459, 345};
    bubble->clear_calls();

    ASSERT_TRUE(manager.bubble_follow().ok());

    for (const std::string& call : bubble->calls()) {
        EXPECT_NE(call.rfind("set_position", 0), 0u) << call;
    }
}

TEST_F(WindowManagerTest, HidePanelLeavesTheBubbleHiddenWhenSwitchedOff) {
    ASSERT_TRUE(manager.open_panel().ok());
    ASSERT_TRUE(manager.dock_bubble().ok());
    // Switched off while the panel is open: hide_panel has to consult the setting rather than
    // bring the bubble back.
    ASSERT_TRUE(manager.set_bubble_enabled(false).ok());

    ASSERT_TRUE(manager.hide_panel().ok());

    EXPECT_FALSE(panel->visible);
    EXPECT_FALSE(bubble->visible);
}

TEST_F(WindowManagerTest, ShowChatBubbleWaitsForAnOpenPanelToClose) {
    ASSERT_TRUE(manager.set_bubble_enabled(false).ok());
    EXPECT_FALSE(bubble->visible);
    EXPECT_FALSE(state.bubble_enabled());

    ASSERT_TRUE(manager.set_bubble_enabled(true).ok());
    EXPECT_TRUE(bubble->visible);

    ASSERT_TRUE(manager.open_panel().ok());
    ASSERT_TRUE(manager.set_bubble_enabled(true).ok());
    // open_panel left the bubble shown and dock_bubble was not called, so it is set_bubble_enabled
    // that hides it while the panel is open.
    EXPECT_FALSE(bubble->visible);
}

TEST_F(WindowManagerTest, ExpandGrowsAboutTheDockPointAndCompactComesBackUnchanged) {
    bubble->position = {1784, 944};
    ASSERT_TRUE(manager.open_panel().ok());

    ASSERT_TRUE(manager.set_panel_expanded(true).ok());
    // 984 x 760 with the dock point on the bubble's centre (1840, 1000).
    EXPECT_EQ((PhysicalRect{panel->position, panel->size}), (PhysicalRect{{898, 286}, {984, 760}}));
    EXPECT_EQ(bubble->position, (PhysicalPosition{1784, 944}));

    ASSERT_TRUE(manager.set_panel_expanded(false).ok());
    EXPECT_EQ((PhysicalRect{panel->position, panel->size}),
              (PhysicalRect{{1458, 346}, {424, 700}}));
}

TEST_F(WindowManagerTest, ExpandWhileHiddenOnlySwitchesTheMode) {
    ASSERT_TRUE(manager.set_panel_expanded(true).ok());
    EXPECT_TRUE(state.expanded());
    EXPECT_FALSE(panel->visible);
    EXPECT_EQ(panel->size, (PhysicalSize{424, 700}));
}

TEST_F(WindowManagerTest, ResizeChangesOnlyTheCurrentModesPairAndSavesOnDone) {
    bubble->position = {1784, 944};
    ASSERT_TRUE(manager.open_panel().ok());
    ASSERT_TRUE(manager.set_panel_expanded(true).ok());

    // A Dragging step changes the size in memory; the file is written at Done, so a drag does not
    // write at each step.
    ASSERT_TRUE(manager.resize_panel({{900, 700}, {}, ResizeEnd::Dragging}).ok());
    EXPECT_EQ(state.sizes().expanded, (LogicalSize{900, 700}));
    EXPECT_FALSE(std::filesystem::exists(size_file()));

    ASSERT_TRUE(manager.resize_panel({{950, 720}, {}, ResizeEnd::Done}).ok());
    EXPECT_EQ(state.sizes(), (PanelSizes{{424, 700}, {950, 720}}));
    // The text is compared as a whole, so key order, indent, the .0 and the lack of a final
    // newline are all part of the check.
    EXPECT_EQ(read_text(size_file()), "{\n  \"compact\": [\n    424.0,\n    700.0\n  ],\n"
                                      "  \"expanded\": [\n    950.0,\n    720.0\n  ]\n}");
}

TEST_F(WindowManagerTest, ResizeFromTheTopLeftKeepsTheBottomRightAndTheBubbleDocked) {
    bubble->position = {1784, 944};
    ASSERT_TRUE(manager.open_panel().ok());
    ASSERT_TRUE(manager.dock_bubble().ok());

    const ResizeGrip grip{HorizontalEdge::Left, VerticalEdge::Top};
    // The right edge 1458 + 424 = 1882 and the bottom edge 346 + 700 = 1046 stay, so the corner
    // goes to 1882 - 500 and 1046 - 800. The dock point is measured from those edges, so the
    // bubble does not move.
    ASSERT_TRUE(manager.resize_panel({{500, 800}, grip, ResizeEnd::Dragging}).ok());

    EXPECT_EQ((PhysicalRect{panel->position, panel->size}),
              (PhysicalRect{{1382, 246}, {500, 800}}));
    EXPECT_EQ(bubble->position, (PhysicalPosition{1784, 944}));
}

TEST_F(WindowManagerTest, ResizeStepsKeepTheFixedEdgesWhileTheWindowReportsLate) {
    bubble->position = {1784, 944};
    ASSERT_TRUE(manager.open_panel().ok());
    const PhysicalPosition opened = panel->position;
    const ResizeGrip top{HorizontalEdge::Right, VerticalEdge::Top};

    // The windowing system has taken the new size but not yet reported the move.
    ASSERT_TRUE(manager.resize_panel({{424, 720}, top, ResizeEnd::Dragging}).ok());
    // Working from this stale place would take 346 + 720 = 1066 as the bottom edge instead of
    // 1046, so the manager has to go by the rectangle it remembers from the drag.
    panel->position = opened;
    ASSERT_TRUE(manager.resize_panel({{424, 740}, top, ResizeEnd::Dragging}).ok());
    panel->position = opened;
    ASSERT_TRUE(manager.resize_panel({{424, 760}, top, ResizeEnd::Done}).ok());
    EXPECT_EQ((PhysicalRect{panel->position, panel->size}),
              (PhysicalRect{{1458, 286}, {424, 760}}));

    // After the drag the window is the truth again: a move in between is seen.
    panel->position = {1000, 200};
    // Done dropped the remembered rectangle, so the bottom edge is read afresh: 200 + 760 = 960,
    // and 960 - 780 = 180.
    ASSERT_TRUE(manager.resize_panel({{424, 780}, top, ResizeEnd::Done}).ok());
    EXPECT_EQ((PhysicalRect{panel->position, panel->size}),
              (PhysicalRect{{1000, 180}, {424, 780}}));
}

TEST_F(WindowManagerTest, TheGripDragsOwnLateMovesKeepItsRectangle) {
    bubble->position = {1784, 944};
    ASSERT_TRUE(manager.open_panel().ok());
    const PhysicalPosition opened = panel->position;
    const ResizeGrip top{HorizontalEdge::Right, VerticalEdge::Top};

    ASSERT_TRUE(manager.resize_panel({{424, 720}, top, ResizeEnd::Dragging}).ok());
    // The window reports, late, the places this drag gave it: its start, then its first step.
    panel->position = opened;
    // Both reported places are ones this drag has had, so panel_moved must not take them for a
    // move by the user. The next step then still finds the bottom edge at 1046 and gives 1046 -
    // 740 = 306.
    ASSERT_TRUE(manager.panel_moved().ok());
    panel->position = {1458, 326};
    ASSERT_TRUE(manager.panel_moved().ok());
    panel->position = opened;
    ASSERT_TRUE(manager.resize_panel({{424, 740}, top, ResizeEnd::Dragging}).ok());

    EXPECT_EQ((PhysicalRect{panel->position, panel->size}),
              (PhysicalRect{{1458, 306}, {424, 740}}));
}

TEST_F(WindowManagerTest, AGripDragsOwnMovesUnderTheHeldButtonLeaveThePanelWhereTheDragPutIt) {
    bubble->position = {1784, 944};
    ASSERT_TRUE(manager.open_panel().ok());
    const PhysicalRect opened{panel->position, panel->size};
    const ResizeGrip left{HorizontalEdge::Left, VerticalEdge::Bottom};
    platform.button_down = true;

    ASSERT_TRUE(manager.resize_panel({{800, 700}, left, ResizeEnd::Dragging}).ok());
    ASSERT_TRUE(manager.resize_panel({{500, 700}, left, ResizeEnd::Dragging}).ok());
    // Half-way through its late reports the window stands at the last step's place with the
    // first step's size, its right edge past the work area.
    panel->size = {800, 700};
    // The window seems to span 1382 to 2182, beyond the limit of 1912. Were this taken for a drag
    // of the panel, a check would be set to push it back.
    ASSERT_TRUE(manager.panel_moved().ok());
    platform.button_down = false;
    ASSERT_TRUE(manager.resize_panel({{500, 700}, left, ResizeEnd::Done}).ok());
    panel->size = {500, 700};

    EXPECT_TRUE(platform.timer_delays().empty()) << "no check for a drag of the panel";
    EXPECT_EQ((PhysicalRect{panel->position, panel->size}),
              (PhysicalRect{{opened.position.x + 424 - 500, opened.position.y}, {500, 700}}));
}

// A grip drag whose last step never came (the page reloaded mid-drag): its rectangle must not
// outlive a move of the panel or the start of another drag.
TEST_F(WindowManagerTest, AnUnfinishedGripDragIsForgottenWhenThePanelMoves) {
    bubble->position = {1784, 944};
    ASSERT_TRUE(manager.open_panel().ok());
    const ResizeGrip top{HorizontalEdge::Right, VerticalEdge::Top};
    ASSERT_TRUE(manager.resize_panel({{424, 720}, top, ResizeEnd::Dragging}).ok());

    // Moved by its title bar.
    panel->position = {600, 200};
    ASSERT_TRUE(manager.panel_moved().ok());
    // The bottom edge comes from the moved window, 200 + 720 = 920, which gives 160. The forgotten
    // rectangle had it at 1046 and would give 286.
    ASSERT_TRUE(manager.resize_panel({{424, 760}, top, ResizeEnd::Dragging}).ok());

    EXPECT_EQ((PhysicalRect{panel->position, panel->size}), (PhysicalRect{{600, 160}, {424, 760}}));
}

TEST_F(WindowManagerTest, AnUnfinishedGripDragIsForgottenWhenAnotherGripIsDragged) {
    bubble->position = {1784, 944};
    ASSERT_TRUE(manager.open_panel().ok());
    const PhysicalRect opened{panel->position, panel->size};
    ASSERT_TRUE(
        manager
            .resize_panel(
                {{424, 720}, {HorizontalEdge::Right, VerticalEdge::Top}, ResizeEnd::Dragging})
            .ok());
    // The window manager never carried out that step.
    panel->position = opened.position;
    panel->size = opened.size;

    const ResizeGrip left{HorizontalEdge::Left, VerticalEdge::Bottom};
    // This grip keeps the top edge. From the abandoned step that would be 326; read from the
    // window it is 346, and the left edge moves by 500 - 424 = 76.
    ASSERT_TRUE(manager.resize_panel({{500, 700}, left, ResizeEnd::Dragging}).ok());

    EXPECT_EQ((PhysicalRect{panel->position, panel->size}),
              (PhysicalRect{{opened.position.x - 76, opened.position.y}, {500, 700}}));
}

TEST_F(WindowManagerTest, ADraggedPanelGoesBackInsideTheWorkAreaOnceThePointerLetsGo) {
    bubble->position = {1784, 944};
    ASSERT_TRUE(manager.open_panel().ok());
    ASSERT_TRUE(manager.dock_bubble().ok());

    platform.button_down = true;
    panel->position = {700, -261};
    ASSERT_TRUE(manager.panel_moved().ok());
    panel->position = {1700, -300};
    ASSERT_TRUE(manager.panel_moved().ok());
    ASSERT_EQ(platform.timer_delays().size(), 1u) << "one check waits, however many moves";
    // The check finds the button still down and sets itself again, which is why a second run_timer
    // succeeds below.
    ASSERT_TRUE(platform.run_timer());
    EXPECT_EQ(panel->position, (PhysicalPosition{1700, -300})) << "still dragging";

    platform.button_down = false;
    ASSERT_TRUE(platform.run_timer());

    // 8 px inside the top and right edges; the hidden bubble on the new dock point.
    EXPECT_EQ(panel->position, (PhysicalPosition{1488, 8}));
    EXPECT_EQ(bubble->position, (PhysicalPosition{1488 + 326, 8 + 598}));
    EXPECT_TRUE(platform.timer_delays().empty());
}

TEST_F(WindowManagerTest, ADragReportedOnlyOnceThePointerLetGoIsPushedBackAtOnce) {
    bubble->position = {1784, 944};
    ASSERT_TRUE(manager.open_panel().ok());
    ASSERT_TRUE(manager.dock_bubble().ok());

    // The window manager reports the drag's end with the button already up.
    platform.button_down = false;
    panel->position = {1700, 1000};
    // With the button up there is no release to wait for, so panel_moved corrects the place itself
    // and sets no timer.
    ASSERT_TRUE(manager.panel_moved().ok());

    EXPECT_EQ(panel->position, (PhysicalPosition{1488, 1080 - 8 - 700}));
    EXPECT_EQ(bubble->position, (PhysicalPosition{1488 + 326, 1080 - 8 - 700 + 598}));
    EXPECT_TRUE(platform.timer_delays().empty());
}

TEST_F(WindowManagerTest, APanelMovedInsideTheWorkAreaStaysWhereItWasPut) {
    bubble->position = {1784, 944};
    ASSERT_TRUE(manager.open_panel().ok());
    platform.button_down = true;
    // Exactly on the limits: 8 from the left, and 372 + 700 = 1072, which is 8 above the bottom.
    // The check must treat that as inside.
    panel->position = {8, 372};
    panel->clear_calls();

    ASSERT_TRUE(manager.panel_moved().ok());
    platform.button_down = false;
    ASSERT_TRUE(platform.run_timer());

    EXPECT_EQ(panel->position, (PhysicalPosition{8, 372}));
    for (const std::string& call : panel->calls()) {
        EXPECT_NE(call.rfind("set_position", 0), 0u) << call;
    }
}

TEST_F(WindowManagerTest, MovesWithoutAHeldButtonAreTheShellsOwnAndLeftAlone) {
    bubble->position = {1784, 944};
    ASSERT_TRUE(manager.open_panel().ok());
    panel->position = {700, -261};

    ASSERT_TRUE(manager.panel_moved().ok());

    EXPECT_TRUE(platform.timer_delays().empty());
}

TEST_F(WindowManagerTest, ResizeAppliesSizePositionAndFollowAsOneMainThreadTask) {
    ASSERT_TRUE(manager.open_panel().ok());
    const int tasks_before = platform.main_thread_tasks;

    ASSERT_TRUE(manager.resize_panel({{500, 800}, {}, ResizeEnd::Dragging}).ok());

    // Split into several tasks, other work could run between the new size and the new position.
    EXPECT_EQ(platform.main_thread_tasks, tasks_before + 1);
}

TEST_F(WindowManagerTest, ResizeDoneReportsTheStoresFailureButKeepsTheNewSize) {
    ASSERT_TRUE(manager.open_panel().ok());
    PanelSizeStore homeless(std::nullopt);
    // Shares `platform` and `state` with the fixture's manager, so it finds the panel open and the
    // new size can be read from `state`.
    WindowManager without_folder{platform, state, homeless};

    const Result<void> result = without_folder.resize_panel({{500, 800}, {}, ResizeEnd::Done});

    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().message, "no config directory");
    // A failed save does not roll the state back; the new size holds for the running program.
    EXPECT_EQ(state.sizes().compact, (LogicalSize{500, 800}));
}

TEST_F(WindowManagerTest, MissingWindowsAreNamed) {
    platform.remove_window("bubble");
    // open_panel needs the bubble's place, so it fails without the bubble even though the panel
    // exists.
    EXPECT_EQ(manager.open_panel().error().message, "window 'bubble' not found");
    platform.remove_window("panel");
    EXPECT_EQ(manager.toggle_panel().error().message, "window 'panel' not found");
    EXPECT_EQ(manager.hide_panel().error().message, "window 'panel' not found");
}

TEST_F(WindowManagerTest, FallsBackToThePrimaryMonitorThenFails) {
    bubble->monitor.reset();
    bubble->position = {0, 0};
    ASSERT_TRUE(manager.open_panel().ok());
    EXPECT_EQ(panel->position, (PhysicalPosition{8, 8}));

    // Hidden again, or open_panel would stop at focusing the shown panel and not look for a
    // monitor.
    panel->visible = false;
    platform.primary_index.reset();
    EXPECT_EQ(manager.open_panel().error().message, "no monitor found");
}

TEST_F(WindowManagerTest, WindowingFailuresEndTheOperationWithTheirText) {
    panel->fail(WindowOp::show, "show refused");
    EXPECT_EQ(manager.open_panel().error().message, "show refused");
    // The event comes after a successful show, so the page is not told of an opening that did not
    // happen.
    EXPECT_TRUE(platform.events().empty());
}

} // namespace
} // namespace orvane
