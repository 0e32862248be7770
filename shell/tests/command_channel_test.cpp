#include "core/channel/channel_check.h"
#include "core/dispatch/command_channel.h"

#include "commands/shell_commands.h"
#include "support/fake_platform.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using testing::FakePlatform;
using testing::PlatformOp;

constexpr std::string_view k_key = "0123456789abcdef";

struct CallerCase {
    const char* name;
    std::string page_uri;
    std::optional<std::string> origin;
    std::optional<std::string> key;
    std::string request_uri;
    bool accepted;
};

class ChannelCallerCheck : public ::testing::TestWithParam<CallerCase> {};

TEST_P(ChannelCallerCheck, AcceptsOnlyTheTopFrameOfTheAppsOwnPages) {
    const CallerCase& c = GetParam();
    const ChannelCaller caller{c.page_uri, c.origin, c.key, c.request_uri};
    EXPECT_EQ(check_channel_caller(caller, "app://localhost", k_key).ok(), c.accepted);
}

const std::string k_call = "ipc://localhost/device_label";

INSTANTIATE_TEST_SUITE_P(
    Callers, ChannelCallerCheck,
    ::testing::Values(
        CallerCase{"AppPage", "app://localhost/", "app://localhost", std::string(k_key), k_call,
                   true},
        CallerCase{"ClientRoute", "app://localhost/chat/4?x=1", "app://localhost",
                   std::string(k_key), k_call, true},
        CallerCase{"NoOriginHeader", "app://localhost/bubble.html", std::nullopt,
                   std::string(k_key), k_call, true},
        CallerCase{"IframeWithoutKey", "app://localhost/", "app://localhost", std::nullopt, k_call,
                   false},
        CallerCase{"WrongKey", "app://localhost/", "app://localhost", "0123456789abcdeX", k_call,
                   false},
        CallerCase{"KeyPrefix", "app://localhost/", "app://localhost", "0123", k_call, false},
        CallerCase{"SandboxedFrame", "app://localhost/", "null", std::string(k_key), k_call, false},
        CallerCase{"OtherOrigin", "app://localhost/", "https://example.com", std::string(k_key),
                   k_call, false},
        CallerCase{"ForeignPage", "https://example.com/", "https://example.com", std::string(k_key),
                   k_call, false},
        CallerCase{"LookalikeHost", "app://localhost.example/", "app://localhost",
                   std::string(k_key), k_call, false},
        CallerCase{"BlankPage", "about:blank", std::nullopt, std::string(k_key), k_call, false},
        CallerCase{"NotTheChannel", "app://localhost/", "app://localhost", std::string(k_key),
                   "ipc://localhost.evil/device_label", false}),
    [](const auto& info) { return info.param.name; });

TEST(ChannelCheck, EmptyExpectedKeyAcceptsNobody) {
    const ChannelCaller caller{"app://localhost/", "app://localhost", "", k_call};
    EXPECT_FALSE(check_channel_caller(caller, "app://localhost", "").ok());
}

TEST(ChannelKey, IsFreshLongHex) {
    const auto first = make_channel_key();
    const auto second = make_channel_key();
    ASSERT_TRUE(first.ok() && second.ok());
    EXPECT_EQ(first->size(), 64u);
    EXPECT_EQ(first->find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_NE(*first, *second);
}

class CommandChannelTest : public ::testing::Test {
  protected:
    CommandChannelTest() {
        m_platform.add_window("panel");
        m_platform.add_window("bubble");
        m_platform.add_window("monitor");
    }

    IpcRequest post(const std::string& name, std::string body) const {
        return IpcRequest{"POST",
                          "ipc://localhost/" + name,
                          {{"Content-Type", "application/json"},
                           {"X-Orvane-Key", std::string(k_key)},
                           {"Origin", "app://localhost"}},
                          std::move(body)};
    }

    SchemeResponse send(const Result<IpcRequest>& request,
                        std::optional<std::string> label = "bubble") {
        std::optional<SchemeResponse> response;
        m_channel.handle({std::move(label), "app://localhost/bubble.html"}, request,
                         [&](const SchemeResponse& r) { response = r; });
        EXPECT_TRUE(response.has_value());
        return response.value_or(SchemeResponse{});
    }

    FakePlatform m_platform;
    PanelState m_panel_state{PanelSizes{}};
    PanelSizeStore m_size_store{std::nullopt};
    WindowManager m_window_manager{m_platform, m_panel_state, m_size_store};
    TrayActions m_tray_actions{m_platform, m_window_manager};
    ShellCommands m_commands{m_platform, m_window_manager, m_tray_actions};
    CommandChannel m_channel{m_platform, m_commands, "app://localhost", std::string(k_key)};
};

TEST_F(CommandChannelTest, RepliesWithTheJsonValueAndCorsHeaders) {
    m_platform.host = "workstation";
    const SchemeResponse response = send(post("device_label", ""));
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "\"workstation (linux)\"");
    EXPECT_EQ(response.header("content-type"), "application/json");
    EXPECT_EQ(response.header("access-control-allow-origin"), "app://localhost");
}

TEST_F(CommandChannelTest, CommandsThatOnlyActReplyNull) {
    const SchemeResponse response = send(post("set_unread", R"({"count":3})"));
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "null");
    ASSERT_EQ(m_platform.events().size(), 2u);
}

struct FailureCase {
    const char* name;
    std::string command;
    std::string body;
    std::string expected;
};

class CommandChannelFailure : public CommandChannelTest,
                              public ::testing::WithParamInterface<FailureCase> {};

TEST_P(CommandChannelFailure, RejectsWithTheExactText) {
    const FailureCase& c = GetParam();
    const SchemeResponse response = send(post(c.command, c.body));
    EXPECT_EQ(response.status, 400);
    EXPECT_EQ(response.body, c.expected);
    EXPECT_EQ(response.header("access-control-allow-origin"), "app://localhost");
    EXPECT_TRUE(m_platform.events().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Calls, CommandChannelFailure,
    ::testing::Values(
        FailureCase{"UnknownCommand", "nope", "", "command nope not found"},
        FailureCase{"PanelSizeNotSaved", "resize_panel",
                    R"({"width":500,"height":600,"fromLeft":false,"fromTop":false,"done":true})",
                    "no config directory"},
        FailureCase{"MistypedArgument", "set_unread", R"({"count":-4})",
                    "argument `count` of command set_unread must be an unsigned 32-bit integer"},
        FailureCase{"ArgumentsNotAnObject", "set_unread", "[3]",
                    "the arguments of command set_unread must be a JSON object"},
        FailureCase{"MalformedJson", "set_unread",
                    "{count:", "the arguments of command set_unread must be a JSON object"},
        FailureCase{"MalformedName", "set%20unread", "", "malformed command name: set%20unread"},
        FailureCase{"MailtoRefused", "shell.open_url", R"({"url":"mailto:a@example.com"})",
                    "Not allowed to open url mailto:a@example.com"},
        FailureCase{"FileUrlRefused", "shell.open_url", R"({"url":"file:///etc/passwd"})",
                    "Not allowed to open url file:///etc/passwd"},
        FailureCase{"UnlistedBuiltin", "shell.hide_window", "",
                    "Not allowed to call shell.hide_window"},
        FailureCase{"ListenWithoutEvent", "shell.listen", "{}",
                    "command shell.listen is missing argument `event`"}),
    [](const auto& info) { return info.param.name; });

TEST_F(CommandChannelTest, RefusedCallerNeverReachesACommand) {
    IpcRequest request = post("set_unread", R"({"count":3})");
    request.headers.erase(request.headers.begin() + 1);
    const SchemeResponse response = send(request);
    EXPECT_EQ(response.status, 400);
    EXPECT_EQ(response.body, "command channel refused: only the page's top frame may call");
    EXPECT_TRUE(m_platform.events().empty());
    EXPECT_TRUE(m_platform.tray_tooltips.empty());
}

TEST_F(CommandChannelTest, RefusalsBeforeTheCallCarryTheCorsHeaders) {
    // Without the CORS headers the page sees a network error instead of the text.
    const struct {
        const char* name;
        Result<IpcRequest> request;
        std::optional<std::string> label;
        std::string expected;
    } cases[] = {
        {"UnreadableBody", fail("the request body is too large"), "bubble",
         "the request body is too large"},
        {"UnknownWebview", post("device_label", ""), std::nullopt, "unknown caller"},
    };
    for (const auto& c : cases) {
        const SchemeResponse response = send(c.request, c.label);
        EXPECT_EQ(response.status, 400) << c.name;
        EXPECT_EQ(response.body, c.expected) << c.name;
        EXPECT_EQ(response.header("access-control-allow-origin"), "app://localhost") << c.name;
        EXPECT_EQ(response.header("content-type"), "text/plain; charset=utf-8") << c.name;
    }
    EXPECT_TRUE(m_platform.events().empty());
}

TEST_F(CommandChannelTest, PreflightIsAnsweredWithoutTheKey) {
    const SchemeResponse response =
        send(IpcRequest{"OPTIONS", "ipc://localhost/set_unread", {}, ""});
    EXPECT_EQ(response.status, 204);
    EXPECT_EQ(response.header("access-control-allow-origin"), "app://localhost");
    EXPECT_NE(response.header("access-control-allow-headers")->find("x-orvane-key"),
              std::string::npos);
}

TEST_F(CommandChannelTest, OnlyPostCarriesCalls) {
    IpcRequest request = post("device_label", "");
    request.method = "GET";
    EXPECT_EQ(send(request).status, 400);
}

TEST_F(CommandChannelTest, BuiltinsActForTheCallingWindow) {
    EXPECT_EQ(send(post("shell.open_url", R"({"url":"https://example.com/a?b=1"})")).status, 200);
    EXPECT_EQ(send(post("shell.open_url", R"({"url":"HTTP://example.com/"})")).status, 200);
    EXPECT_EQ(m_platform.opened_urls,
              (std::vector<std::string>{"https://example.com/a?b=1", "HTTP://example.com/"}));

    EXPECT_EQ(send(post("shell.start_dragging", "{}"), "panel").status, 200);
    EXPECT_EQ(m_platform.fake_window("panel")->calls(), std::vector<std::string>{"start_dragging"});
    EXPECT_TRUE(m_platform.fake_window("bubble")->calls().empty());

    EXPECT_EQ(send(post("shell.reveal", R"({"paths":["/tmp/a b.txt"]})")).status, 200);
    ASSERT_EQ(m_platform.revealed.size(), 1u);
    EXPECT_EQ(m_platform.revealed[0], std::vector<std::filesystem::path>{"/tmp/a b.txt"});

    EXPECT_EQ(send(post("shell.listen", R"({"event":"unread"})")).body, "null");
}

TEST_F(CommandChannelTest, NotificationsAnswerWithThePlatformsPermission) {
    struct Case {
        NotificationPermission permission;
        const char* state;
        const char* granted;
    };
    for (const Case& c : {Case{NotificationPermission::granted, "\"granted\"", "true"},
                          Case{NotificationPermission::denied, "\"denied\"", "false"},
                          Case{NotificationPermission::undecided, "\"default\"", "false"}}) {
        m_platform.notifications = c.permission;
        EXPECT_EQ(send(post("shell.notification_permission_state", "{}")).body, c.state);
        EXPECT_EQ(send(post("shell.request_notification_permission", "{}")).body, c.state);
        EXPECT_EQ(send(post("shell.notification_permission_granted", "{}")).body, c.granted);
    }
}

TEST_F(CommandChannelTest, NotificationsAreShownAndClosedByTheirIds) {
    const SchemeResponse shown = send(
        post("shell.notify", R"({"title":"Grace · Design","body":"hi <b>there</b>"})"), "monitor");
    EXPECT_EQ(shown.body, "1");
    ASSERT_EQ(m_platform.shown_notifications.size(), 1u);
    EXPECT_EQ(m_platform.shown_notifications[0].title, "Grace · Design");
    EXPECT_EQ(m_platform.shown_notifications[0].body, "hi <b>there</b>");

    EXPECT_EQ(send(post("shell.close_notification", R"({"id":1})")).status, 200);
    EXPECT_EQ(m_platform.closed_notifications, std::vector<std::uint32_t>{1});

    EXPECT_EQ(send(post("shell.notify", R"({"title":"No body"})")).body,
              "command shell.notify is missing argument `body`");
    m_platform.fail(PlatformOp::show_notification, "no notification service is running");
    EXPECT_EQ(send(post("shell.notify", R"({"title":"t","body":""})")).body,
              "no notification service is running");
}

TEST_F(CommandChannelTest, ANotificationIsAnsweredWhenTheDesktopHasTakenIt) {
    m_platform.notifications_answer_later = true;
    std::vector<SchemeResponse> responses;
    for (const char* body : {"first", "second"}) {
        m_channel.handle(
            {"panel", "app://localhost/"},
            post("shell.notify", R"({"title":"t","body":")" + std::string(body) + R"("})"),
            [&](const SchemeResponse& r) { responses.push_back(r); });
    }
    // Both went out before either was answered: nothing waits on the desktop in between.
    EXPECT_EQ(m_platform.shown_notifications.size(), 2u);
    EXPECT_TRUE(responses.empty());
    EXPECT_TRUE(m_platform.answer_notifications());
    ASSERT_EQ(responses.size(), 2u);
    EXPECT_EQ(responses[0].body, "1");
    EXPECT_EQ(responses[1].body, "2");
}

TEST_F(CommandChannelTest, BuiltinRefusedForAWindowOutsideTheCatalogue) {
    const SchemeResponse response = send(post("shell.listen", R"({"event":"unread"})"), "settings");
    EXPECT_EQ(response.body, "Not allowed to call shell.listen");
}

class ScriptMessageTest : public CommandChannelTest {
  protected:
    static std::string message(std::string_view command, std::string_view args) {
        return R"({"key":")" + std::string(k_key) + R"(","command":")" + std::string(command) +
               R"(","args":)" + std::string(args) + "}";
    }

    Result<nlohmann::ordered_json> post_message(std::string_view text,
                                                std::optional<std::string> label = "panel",
                                                std::string page = "app://localhost/") {
        std::optional<Result<nlohmann::ordered_json>> outcome;
        m_channel.handle_message({std::move(label), std::move(page)}, text,
                                 [&](const Result<nlohmann::ordered_json>& r) { outcome = r; });
        EXPECT_TRUE(outcome.has_value());
        return outcome.value_or(fail("no reply"));
    }
};

TEST_F(ScriptMessageTest, ShowsTheNotificationForTheTopFrameOfAnAppPage) {
    const auto shown = post_message(message("shell.notify", R"({"title":"Grace","body":"hi"})"));
    ASSERT_TRUE(shown.ok()) << shown.error().message;
    EXPECT_EQ(*shown, 1);
    ASSERT_EQ(m_platform.shown_notifications.size(), 1u);
    EXPECT_EQ(m_platform.shown_notifications[0].title, "Grace");
    EXPECT_EQ(m_platform.shown_notifications[0].body, "hi");

    m_platform.fail(PlatformOp::show_notification, "no notification service is running");
    const auto refused = post_message(message("shell.notify", R"({"title":"t","body":""})"));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message, "no notification service is running");
}

struct RefusedMessage {
    const char* name;
    std::string text;
    std::optional<std::string> label;
    std::string page;
    std::string expected;
};

class ScriptMessageRefusal : public ScriptMessageTest,
                             public ::testing::WithParamInterface<RefusedMessage> {};

TEST_P(ScriptMessageRefusal, NeverReachesThePlatform) {
    const RefusedMessage& c = GetParam();
    const auto outcome = post_message(c.text, c.label, c.page);
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error().message, c.expected);
    EXPECT_TRUE(m_platform.shown_notifications.empty());
    EXPECT_TRUE(m_platform.events().empty());
}

const std::string k_notify = R"("command":"shell.notify","args":{"title":"t","body":"b"})";
const std::string k_app_page = "app://localhost/";

INSTANTIATE_TEST_SUITE_P(
    Messages, ScriptMessageRefusal,
    ::testing::Values(
        RefusedMessage{"IframeWithoutKey", "{" + k_notify + "}", "panel", k_app_page,
                       "command channel refused: only the page's top frame may call"},
        RefusedMessage{"WrongKey", R"({"key":"0123456789abcdeX",)" + k_notify + "}", "panel",
                       k_app_page, "command channel refused: only the page's top frame may call"},
        RefusedMessage{"KeyNotAString", R"({"key":["0123456789abcdef"],)" + k_notify + "}", "panel",
                       k_app_page, "command channel refused: only the page's top frame may call"},
        RefusedMessage{"ForeignPage", R"({"key":"0123456789abcdef",)" + k_notify + "}", "panel",
                       "https://example.com/",
                       "command channel refused: the page is not one of the app's own pages"},
        RefusedMessage{"UnknownWebview", R"({"key":"0123456789abcdef",)" + k_notify + "}",
                       std::nullopt, k_app_page, "unknown caller"},
        RefusedMessage{"WindowOutsideTheCatalogue",
                       R"({"key":"0123456789abcdef",)" + k_notify + "}", "settings", k_app_page,
                       "Not allowed to call shell.notify"},
        RefusedMessage{"CommandOffTheMessagePath",
                       R"({"key":"0123456789abcdef","command":"set_unread","args":{"count":3}})",
                       "panel", k_app_page, "Not allowed to call set_unread"},
        RefusedMessage{"BuiltinOffTheMessagePath",
                       R"({"key":"0123456789abcdef","command":"shell.open_url",)"
                       R"("args":{"url":"https://example.com/"}})",
                       "panel", k_app_page, "Not allowed to call shell.open_url"},
        RefusedMessage{"NotJson", "[object Object]", "panel", k_app_page,
                       "a script message must be a JSON object"},
        RefusedMessage{"NoCommand", R"({"key":"0123456789abcdef"})", "panel", k_app_page,
                       "a script message must name its command"},
        RefusedMessage{"MalformedCommand", R"({"key":"0123456789abcdef","command":"shell notify"})",
                       "panel", k_app_page, "a script message must name its command"},
        RefusedMessage{"ArgumentsNotAnObject",
                       R"({"key":"0123456789abcdef","command":"shell.notify","args":"t"})", "panel",
                       k_app_page, "the arguments of command shell.notify must be a JSON object"},
        RefusedMessage{"MissingBody",
                       R"({"key":"0123456789abcdef","command":"shell.notify",)"
                       R"("args":{"title":"t"}})",
                       "panel", k_app_page, "command shell.notify is missing argument `body`"}),
    [](const auto& info) { return info.param.name; });

TEST(ParseCommandCall, RawBodyKeepsItsBytesAndHeaders) {
    const IpcRequest request{
        "POST",
        "ipc://localhost/save_download?ignored#too",
        {{"Content-Type", "application/octet-stream"}, {"X-File-Name", "a%20b.pdf"}},
        std::string("%PDF\0\1", 6)};
    const auto call = parse_command_call(request);
    ASSERT_TRUE(call.ok());
    EXPECT_EQ(call->name, "save_download");
    EXPECT_EQ(call->raw_body, std::string("%PDF\0\1", 6));
    EXPECT_EQ(call->headers.at("x-file-name"), "a%20b.pdf");
}

TEST(ParseCommandCall, RefusesAddressesOutsideTheChannel) {
    EXPECT_FALSE(parse_command_call(IpcRequest{"POST", "app://localhost/set_unread", {}, ""}).ok());
    EXPECT_FALSE(parse_command_call(IpcRequest{"POST", "ipc://localhost/", {}, ""}).ok());
}

} // namespace
} // namespace orvane
