/*
 * Exercises the saving and restoring of window positions at three levels: the geometry test for
 * whether a window still touches a monitor, the JSON text format, and the file on disk. The first
 * two run as parameterized tables of plain values. The file tests share a fixture that gives each
 * test a fresh temporary folder, and those that restore or save drive a fake platform whose
 * windows are set up and then inspected. Text written straight to the file plays the part of an
 * earlier run, and reading the file back shows what the next run would find.
 */
#include "core/windows/window_state_store.h"

#include "support/fake_platform.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdlib.h>

namespace orvane {
namespace {

using testing::FakePlatform;
using testing::make_monitor;

// The name becomes the suffix of the generated test's name, so it has to be unique in the table
// and hold only letters, digits or underscores.
struct CornerCase {
    const char* name;
    WindowStateRecord record;
    bool inside;
};

class CornerInside : public ::testing::TestWithParam<CornerCase> {};

// One 1920 × 1080 monitor at the origin and one 1280 × 1024 to its right.
const std::vector<Monitor> two_monitors{
    make_monitor("left", {{0, 0}, {1920, 1080}}),
    make_monitor("right", {{1920, 0}, {1280, 1024}}),
};

TEST_P(CornerInside, DecidesByTheMonitorsConnectedNow) {
    EXPECT_EQ(has_corner_inside(GetParam().record, two_monitors), GetParam().inside);
}

// The far corner is position plus size with nothing subtracted: -50 + 50 gives 0, which is inside,
// while a last-pixel rule would give -1 and fail that case. Right and bottom edges are exclusive,
// so x = 3200 (1920 + 1280) is outside. At y = -40 with height 50 the lower corners land at (10,
// 10) and (60, 10). In the extreme case the far corner is 2147483647 + 4294967295 = 6442450942,
// which no 32-bit type holds.
INSTANTIATE_TEST_SUITE_P(
    Edges, CornerInside,
    ::testing::Values(
        CornerCase{"WhollyInside", {.width = 112, .height = 112, .x = 100, .y = 100}, true},
        CornerCase{"TopLeftOnLeftAndTopEdges", {.width = 50, .height = 50, .x = 0, .y = 0}, true},
        // Only the bottom-right corner lands exactly on the origin: left/top edge, inside.
        CornerCase{"BottomRightOnOrigin", {.width = 50, .height = 50, .x = -50, .y = -50}, true},
        // The top-left corner sits on the right edge of the right monitor: outside.
        CornerCase{"TopLeftOnRightEdge", {.width = 50, .height = 50, .x = 3200, .y = 10}, false},
        CornerCase{"TopLeftOnBottomEdge", {.width = 50, .height = 50, .x = 2000, .y = 1024}, false},
        CornerCase{"OnlyBottomLeftInside", {.width = 50, .height = 50, .x = 10, .y = -40}, true},
        CornerCase{"LeftOfEverything", {.width = 50, .height = 50, .x = -100, .y = 10}, false},
        CornerCase{"OnDisconnectedThirdMonitor",
                   {.width = 112, .height = 112, .x = 4000, .y = 200},
                   false},
        CornerCase{
            "BelowShorterRightMonitor", {.width = 50, .height = 30, .x = 2000, .y = 1040}, false},
        CornerCase{"SpanningBothWithoutCornerOutside",
                   {.width = 100, .height = 100, .x = 1870, .y = 500},
                   true},
        CornerCase{"ExtremeCoordinatesDoNotOverflow",
                   {.width = 4294967295u, .height = 4294967295u, .x = 2147483647, .y = 2147483647},
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// With an empty monitor list the answer is false even for a window at the origin.
TEST(CornerInside, NoMonitorsMeansNothingIsInside) {
    EXPECT_FALSE(has_corner_inside({.width = 10, .height = 10, .x = 0, .y = 0}, {}));
}

class CorruptWindowState : public ::testing::TestWithParam<const char*> {};

// The input is streamed into the failure message because the generated test names don't show which
// text was accepted.
TEST_P(CorruptWindowState, IsRefusedAsAWhole) {
    EXPECT_FALSE(parse_window_states(GetParam()).ok()) << GetParam();
}

// The cases go from text that isn't JSON, through JSON whose top level isn't an object, to records
// with a missing or mistyped field. Numbers must be whole and in range: 2147483648 is one more
// than a signed 32-bit x can hold, and a width can't be negative. A boolean field doesn't take 1
// for true. Text after the closing brace is refused too, which the file tests below rely on to
// notice leftovers.
INSTANTIATE_TEST_SUITE_P(
    Inputs, CorruptWindowState,
    ::testing::Values("", "   ", "{", "{\"bubble\":", "null", "[]", "42", "\"text\"",
                      "{\"bubble\": []}", "{\"bubble\": {\"x\": 1, \"y\": 2}}",
                      "{\"bubble\": {\"width\": 1, \"height\": 1, \"x\": \"10\", \"y\": 2}}",
                      "{\"bubble\": {\"width\": 1, \"height\": 1, \"x\": 1.5, \"y\": 2}}",
                      "{\"bubble\": {\"width\": -1, \"height\": 1, \"x\": 1, \"y\": 2}}",
                      "{\"bubble\": {\"width\": 1, \"height\": 1, \"x\": 2147483648, \"y\": 2}}",
                      "{\"bubble\": {\"width\": 1, \"height\": 1, \"x\": 1, \"y\": 2, "
                      "\"visible\": 1}}",
                      // A good record does not rescue a damaged one beside it.
                      "{\"bubble\": {\"width\": 1, \"height\": 1, \"x\": 1, \"y\": 2}, "
                      "\"monitor\": {\"width\": 1}}",
                      "{\"bubble\": {\"width\": 1, \"height\": 1, \"x\": 1, \"y\": 2}} trailing",
                      "\xff\xfe{}"));

// The second record puts x and y at the two ends of the signed 32-bit range. The minimum is
// written as a subtraction because the literal 2147483648 doesn't fit a 32-bit int. Its unset
// fields keep their defaults, so those have to survive the trip as well.
TEST(WindowStateFormat, RoundTripsEveryField) {
    const WindowStates states{
        {"bubble",
         {.width = 112,
          .height = 112,
          .x = -20,
          .y = 900,
          .prev_x = -20,
          .prev_y = 900,
          .maximized = false,
          .visible = true,
          .decorated = false,
          .fullscreen = false}},
        {"monitor", {.width = 230, .height = 40, .x = 2147483647, .y = -2147483647 - 1}},
    };
    auto parsed = parse_window_states(serialize_window_states(states));
    // This must be an ASSERT, since the next line dereferences the result.
    ASSERT_TRUE(parsed.ok()) << parsed.error().message;
    EXPECT_EQ(*parsed, states);
}

class WindowStateFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp overwrites the six trailing X characters in place, so it needs a writable
        // string, and the pattern must end with them.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "orvane-window-state-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        // Only the path is built here; a test starts with no state file unless it writes one.
        m_file = m_folder / k_window_state_file_name;
    }
    void TearDown() override { std::filesystem::remove_all(m_folder); }

    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the code under test opens it.
    void write_text(const std::string& text) { std::ofstream(m_file, std::ios::binary) << text; }

    std::string read_text() const {
        std::ifstream stream(m_file, std::ios::binary);
        std::ostringstream text;
        text << stream.rdbuf();
        return text.str();
    }

    // Directory order is unspecified, so comparing the result with a list is reliable only while
    // one entry is expected.
    std::vector<std::string> folder_entries() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_folder))
            names.push_back(entry.path().filename().string());
        return names;
    }

    std::filesystem::path m_folder;
    std::filesystem::path m_file;
};

// The result has two layers: the outer one reports failure, and the optional inside it is empty
// when there was no file, as on a first run.
TEST_F(WindowStateFiles, MissingFileIsNotAnError) {
    auto states = read_window_state_file(m_file);
    ASSERT_TRUE(states.ok());
    EXPECT_FALSE(states->has_value());
}

TEST_F(WindowStateFiles, CorruptFileRestoresNothingAndIsRewrittenAtExit) {
    write_text("{\"bubble\": {\"width\": 112, \"height\": 1");
    FakePlatform platform;
    auto& bubble = platform.add_window("bubble", {112, 112});
    bubble.position = {5, 6};

    // The restore reports the error and leaves the window at (5, 6), where it was placed before
    // the call.
    EXPECT_FALSE(restore_window_positions(platform, m_file).ok());
    EXPECT_EQ(bubble.position, (PhysicalPosition{5, 6}));

    bubble.position = {700, 800};
    // Saving has to succeed over the damaged file, otherwise one bad write would block restoring
    // for good.
    ASSERT_TRUE(save_window_positions(platform, m_file).ok());
    auto states = read_window_state_file(m_file);
    ASSERT_TRUE(states.ok()) << states.error().message;
    EXPECT_EQ(states->value().at("bubble").x, 700);
    EXPECT_EQ(states->value().at("bubble").y, 800);
}

TEST_F(WindowStateFiles, RestoresTrackedWindowsOnConnectedMonitorsOnly) {
    write_text(R"({"bubble": {"width": 112, "height": 112, "x": 300, "y": 400},
                   "monitor": {"width": 230, "height": 40, "x": 5000, "y": 5000},
                   "panel": {"width": 424, "height": 700, "x": 10, "y": 10}})");
    FakePlatform platform;
    // These references are used after later add_window calls, so the fake has to keep its windows
    // at stable addresses.
    auto& bubble = platform.add_window("bubble");
    auto& monitor = platform.add_window("monitor");
    auto& panel = platform.add_window("panel");

    // Skipping a window isn't a failure: the restore still succeeds when two of the three records
    // go unused. The panel's saved point (10, 10) differs from the monitor's (5000, 5000) in being
    // an ordinary on-screen position, so its exclusion must come from which window it is.
    ASSERT_TRUE(restore_window_positions(platform, m_file).ok());
    EXPECT_EQ(bubble.position, (PhysicalPosition{300, 400}));
    EXPECT_TRUE(monitor.calls().empty()) << "left on a monitor no longer connected";
    EXPECT_TRUE(panel.calls().empty()) << "the panel never reuses a remembered position";
}

TEST_F(WindowStateFiles, SavesTrackedWindowsButNotThePanel) {
    FakePlatform platform;
    auto& bubble = platform.add_window("bubble", {112, 112});
    bubble.position = {1780, 940};
    bubble.visible = true;
    platform.add_window("panel", {424, 700});
    auto& monitor = platform.add_window("monitor", {230, 40});
    // A window whose position can't be read is left out of the file, and the save still succeeds
    // for the others.
    monitor.fail(testing::WindowOp::outer_position, "gone");

    ASSERT_TRUE(save_window_positions(platform, m_file).ok());
    auto states = read_window_state_file(m_file);
    ASSERT_TRUE(states.ok()) << states.error().message;
    const WindowStates expected{{"bubble",
                                 {.width = 112,
                                  .height = 112,
                                  .x = 1780,
                                  .y = 940,
                                  .prev_x = 1780,
                                  .prev_y = 940,
                                  .visible = true}}};
    // Comparing whole maps also catches an unwanted panel or monitor entry, not just wrong bubble
    // values.
    EXPECT_EQ(states->value(), expected);
}

TEST_F(WindowStateFiles, WriteReplacesTheFileWholeAndLeavesNoTemporaryFile) {
    // The old text is longer on purpose: overwriting it in place without truncation would leave
    // its tail after the new JSON, and the parser refuses trailing text.
    write_text("old contents that are much longer than the new ones will be, padding padding");
    ASSERT_TRUE(write_window_state_file(m_file, {{"bubble", {.width = 1, .height = 1}}}).ok());
    EXPECT_EQ(folder_entries(), std::vector<std::string>{std::string(k_window_state_file_name)});
    EXPECT_TRUE(parse_window_states(read_text()).ok()) << read_text();
}

TEST_F(WindowStateFiles, FailedReplaceLeavesNoTemporaryFileBehind) {
    // A folder in the file's place makes the final rename fail after the data was written.
    std::filesystem::create_directories(m_file / "occupied");
    EXPECT_FALSE(write_window_state_file(m_file, {{"bubble", {.x = 9, .y = 9}}}).ok());
    // The one remaining entry is the folder standing in the file's place, so the temporary file
    // was cleaned up on the failure path.
    EXPECT_EQ(folder_entries(), std::vector<std::string>{std::string(k_window_state_file_name)});
    EXPECT_TRUE(std::filesystem::is_directory(m_file / "occupied"));
}

TEST_F(WindowStateFiles, WriteCreatesTheConfigurationFolder) {
    // The fixture creates only m_folder, so the parent of this path doesn't exist yet. An empty
    // set of states must still produce a file.
    const auto nested = m_folder / "solutions.orvane.chat" / k_window_state_file_name;
    ASSERT_TRUE(write_window_state_file(nested, {}).ok());
    EXPECT_TRUE(std::filesystem::exists(nested));
}

} // namespace
} // namespace orvane
