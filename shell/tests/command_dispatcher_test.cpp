#include "core/dispatch/command_dispatcher.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orvane {
namespace {

using Json = nlohmann::ordered_json;

// Records which command ran with which decoded arguments.
class RecordingHandlers final : public CommandHandlers {
  public:
    Result<void> toggle_panel() override { return ran("toggle_panel"); }
    Result<void> hide_panel() override { return ran("hide_panel"); }
    Result<void> dock_bubble() override { return ran("dock_bubble"); }
    Result<void> set_panel_expanded(bool expanded) override {
        return ran("set_panel_expanded " + std::to_string(expanded));
    }
    Result<void> resize_panel(const ResizePanelArgs& a) override {
        return ran("resize_panel " + std::to_string(a.width) + " " + std::to_string(a.height) +
                   " " + std::to_string(a.from_left) + std::to_string(a.from_top) +
                   std::to_string(a.done));
    }
    Result<void> set_unread(std::uint32_t count) override {
        return ran("set_unread " + std::to_string(count));
    }
    void save_download(std::string bytes, std::string name, SaveDownloadDone done) override {
        calls.push_back("save_download " + bytes + " " + name);
        pending_download = std::move(done);
    }
    std::string device_label() override {
        calls.push_back("device_label");
        return "host (linux)";
    }
    Result<ActivityRecord> collect_activity() override {
        calls.push_back("collect_activity");
        return ActivityRecord{std::nullopt, "Inbox", 59};
    }
    Result<void> set_monitoring(bool active) override {
        return ran("set_monitoring " + std::to_string(active));
    }
    Result<void> flash_indicator() override { return ran("flash_indicator"); }
    TrayMenuView tray_menu() override {
        calls.push_back("tray_menu");
        return {.tray_shown = false, .bubble = true, .autostart = false};
    }
    Result<void> choose_tray_entry(const TrayEntryChoice& choice) override {
        return ran("choose_tray_entry " + choice.id + " " + std::to_string(choice.checked));
    }

    std::vector<std::string> calls;
    std::optional<Error> failure;
    SaveDownloadDone pending_download;

  private:
    // The call is recorded before failure is looked at, so a command that is made to fail still
    // shows up in calls.
    Result<void> ran(std::string call) {
        calls.push_back(std::move(call));
        if (failure) {
            return *failure;
        }
        return {};
    }
};

class CommandDispatcherTest : public ::testing::Test {
  protected:
    // Dispatches and returns the reply, if one was given.
    std::optional<Result<Json>> dispatch(const CommandCall& call) {
        // The callback holds this local by reference, so it may run only until this helper
        // returns. A handler that answers later leaves the returned optional empty, and its
        // callback must not be called afterwards.
        std::optional<Result<Json>> reply;
        m_outcome = m_dispatcher.dispatch(call, "panel",
                                          [&](Result<Json> r) { reply.emplace(std::move(r)); });
        return reply;
    }
    // Builds a call with no raw body and no headers. The default argument is an empty JSON object,
    // whereas empty braces in the tables below make a JSON null, so hide_panel is exercised with
    // both.
    std::optional<Result<Json>> dispatch(std::string name,
                                         nlohmann::json args = nlohmann::json::object()) {
        return dispatch(CommandCall{std::move(name), std::move(args), std::nullopt, {}});
    }

    RecordingHandlers m_handlers;
    // Declared after m_handlers because members are built in that order and the dispatcher is
    // given the handlers when it is built.
    CommandDispatcher m_dispatcher{m_handlers};
    DispatchOutcome m_outcome = DispatchOutcome::Declined;
};

struct ValidCase {
    const char* name;
    std::string command;
    nlohmann::json args;
    std::string expected_call;
    Json expected_reply;
};

class DispatchValid : public CommandDispatcherTest,
                      public ::testing::WithParamInterface<ValidCase> {};

TEST_P(DispatchValid, RunsTheCommandWithItsArguments) {
    const ValidCase& c = GetParam();
    const auto reply = dispatch(c.command, c.args);
    EXPECT_EQ(m_outcome, DispatchOutcome::Handled);
    ASSERT_TRUE(reply && reply->ok()) << (reply ? reply->error().message : "no reply");
    // Comparing the dumped text also pins the order of the keys. A command without a result
    // replies with JSON null.
    EXPECT_EQ(reply->value().dump(), c.expected_reply.dump());
    EXPECT_EQ(m_handlers.calls, std::vector<std::string>{c.expected_call});
}

INSTANTIATE_TEST_SUITE_P(
    Commands, DispatchValid,
    ::testing::Values(
        ValidCase{"TogglePanel", "toggle_panel", {}, "toggle_panel", nullptr},
        ValidCase{"HidePanel", "hide_panel", {}, "hide_panel", nullptr},
        ValidCase{"DockBubble", "dock_bubble", {}, "dock_bubble", nullptr},
        ValidCase{"SetPanelExpanded",
                  "set_panel_expanded",
                  {{"expanded", true}},
                  "set_panel_expanded 1",
                  nullptr},
        ValidCase{"ResizePanel",
                  "resize_panel",
                  {{"width", 500.5},
                   {"height", 700},
                   {"fromLeft", true},
                   {"fromTop", false},
                   {"done", true}},
                  "resize_panel 500.500000 700.000000 101",
                  nullptr},
        ValidCase{"SetUnreadZero", "set_unread", {{"count", 0}}, "set_unread 0", nullptr},
        ValidCase{"SetUnreadMax",
                  "set_unread",
                  {{"count", 4294967295u}},
                  "set_unread 4294967295",
                  nullptr},
        ValidCase{"ExtraArgumentsIgnored",
                  "set_unread",
                  {{"count", 2}, {"other", "x"}},
                  "set_unread 2",
                  nullptr},
        ValidCase{"DeviceLabel", "device_label", {}, "device_label", "host (linux)"},
        ValidCase{"CollectActivityInOrder",
                  "collect_activity",
                  {},
                  "collect_activity",
                  Json::parse(R"({"activeApp":null,"windowTitle":"Inbox","idleSeconds":59})")},
        ValidCase{
            "SetMonitoring", "set_monitoring", {{"active", false}}, "set_monitoring 0", nullptr},
        ValidCase{"FlashIndicator", "flash_indicator", {}, "flash_indicator", nullptr},
        ValidCase{"TrayMenu",
                  "tray_menu",
                  {},
                  "tray_menu",
                  Json::parse(R"({"trayShown":false,"bubble":true,"autostart":false})")},
        ValidCase{"ChooseTrayEntry",
                  "choose_tray_entry",
                  {{"id", "bubble"}, {"checked", false}},
                  "choose_tray_entry bubble 0",
                  nullptr}),
    [](const auto& info) { return info.param.name; });

struct InvalidCase {
    const char* name;
    std::string command;
    nlohmann::json args;
    std::string expected_error;
};

class DispatchInvalid : public CommandDispatcherTest,
                        public ::testing::WithParamInterface<InvalidCase> {};

TEST_P(DispatchInvalid, RefusesBeforeTheCommandRuns) {
    const InvalidCase& c = GetParam();
    const auto reply = dispatch(c.command, c.args);
    ASSERT_TRUE(reply && !reply->ok());
    EXPECT_EQ(reply->error().message, c.expected_error);
    // A refused argument must have no side effect, so no handler may have been entered, not even
    // with the arguments that did decode.
    EXPECT_TRUE(m_handlers.calls.empty());
}

const std::string k_count_type =
    "argument `count` of command set_unread must be an unsigned 32-bit integer";

INSTANTIATE_TEST_SUITE_P(
    Arguments, DispatchInvalid,
    ::testing::Values(
        InvalidCase{
            "MissingCount", "set_unread", {}, "command set_unread is missing argument `count`"},
        InvalidCase{"NegativeCount", "set_unread", {{"count", -1}}, k_count_type},
        InvalidCase{"CountTooLarge", "set_unread", {{"count", 4294967296u}}, k_count_type},
        InvalidCase{"FractionalCount", "set_unread", {{"count", 1.5}}, k_count_type},
        InvalidCase{"CountAsText", "set_unread", {{"count", "3"}}, k_count_type},
        InvalidCase{"CountNull", "set_unread", {{"count", nullptr}}, k_count_type},
        InvalidCase{"ExpandedAsNumber",
                    "set_panel_expanded",
                    {{"expanded", 1}},
                    "argument `expanded` of command set_panel_expanded must be a boolean"},
        InvalidCase{"ChoiceWithoutItsState",
                    "choose_tray_entry",
                    {{"id", "quit"}},
                    "command choose_tray_entry is missing argument `checked`"},
        InvalidCase{"MissingActive",
                    "set_monitoring",
                    {},
                    "command set_monitoring is missing argument `active`"},
        InvalidCase{"WidthAsText",
                    "resize_panel",
                    {{"width", "wide"},
                     {"height", 700},
                     {"fromLeft", true},
                     {"fromTop", false},
                     {"done", true}},
                    "argument `width` of command resize_panel must be a number"},
        InvalidCase{
            "KeyCaseMatters",
            "resize_panel",
            {{"width", 1}, {"height", 1}, {"fromleft", true}, {"fromTop", false}, {"done", true}},
            "command resize_panel is missing argument `fromLeft`"},
        InvalidCase{"MissingDone",
                    "resize_panel",
                    {{"width", 1}, {"height", 1}, {"fromLeft", true}, {"fromTop", false}},
                    "command resize_panel is missing argument `done`"}),
    [](const auto& info) { return info.param.name; });

// Names must match exactly: a prefix, different capitals, a trailing space and an empty name are
// all declined. Declining leaves the callback uncalled, which sets it apart from an error reply.
TEST_F(CommandDispatcherTest, DeclinesEveryOtherName) {
    for (const char* name :
         {"toggle", "Toggle_Panel", "toggle_panel ", "shell.listen", "", "open_url"}) {
        EXPECT_FALSE(dispatch(name).has_value()) << name;
        EXPECT_EQ(m_outcome, DispatchOutcome::Declined) << name;
    }
    EXPECT_TRUE(m_handlers.calls.empty());
}

TEST_F(CommandDispatcherTest, CommandFailureReachesTheReply) {
    m_handlers.failure = fail("window 'panel' not found");
    const auto reply = dispatch("hide_panel");
    ASSERT_TRUE(reply && !reply->ok());
    EXPECT_EQ(reply->error().message, "window 'panel' not found");
}

TEST_F(CommandDispatcherTest, SaveDownloadNeedsRawBytesAndAFileName) {
    // This call lacks both the raw body and the file name header, and the complaint about the
    // bytes comes first. The next one has a body but only an unrelated header, so it fails on the
    // name.
    const auto json_call = dispatch("save_download", {{"bytes", "abc"}});
    ASSERT_TRUE(json_call && !json_call->ok());
    EXPECT_EQ(json_call->error().message, "Expected the file's bytes.");

    const auto unnamed = dispatch(
        CommandCall{"save_download", {}, "abc", {{"content-type", "application/octet-stream"}}});
    ASSERT_TRUE(unnamed && !unnamed->ok());
    EXPECT_EQ(unnamed->error().message, "Missing file name.");
    EXPECT_TRUE(m_handlers.calls.empty());
}

TEST_F(CommandDispatcherTest, SaveDownloadRepliesWhenItsTaskEnds) {
    // The explicit length keeps the byte after the embedded NUL; a plain literal would end at "a".
    // The name reaches the handler still percent-encoded, so decoding is not the dispatcher's
    // work.
    const auto reply = dispatch(
        CommandCall{"save_download", {}, std::string("a\0b", 3), {{"x-file-name", "a%20b.txt"}}});
    EXPECT_EQ(m_outcome, DispatchOutcome::Handled);
    EXPECT_FALSE(reply.has_value());
    ASSERT_EQ(m_handlers.calls,
              std::vector<std::string>{"save_download " + std::string("a\0b", 3) + " a%20b.txt"});

    // Dispatches without the helper, because the callback writes to late after dispatch has
    // returned and late must still exist then. This save also replaces the callback stored by the
    // first one, whose reply variable is gone.
    std::optional<Result<Json>> late;
    m_dispatcher.dispatch(CommandCall{"save_download", {}, "x", {{"x-file-name", "x"}}}, "panel",
                          [&](Result<Json> r) { late.emplace(std::move(r)); });
    m_handlers.pending_download(std::string("/home/u/Downloads/x"));
    ASSERT_TRUE(late && late->ok());
    EXPECT_EQ(late->value(), "/home/u/Downloads/x");
}

} // namespace
} // namespace orvane
