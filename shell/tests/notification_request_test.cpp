/*
 * Checks how the arguments of a notification command become a NotificationContent. One half
 * decodes icon images out of base64 data URLs, where unusable input gives empty bytes instead of
 * an error. The other half sends JSON through notification_request and looks at the parsed title,
 * icon and actions, or at the exact error text when a part has the wrong type.
 */
#include "core/dispatch/notification_request.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

struct DataUrlCase {
    const char* name;
    const char* url;
    std::string bytes;
};

class ImageFromDataUrl : public testing::TestWithParam<DataUrlCase> {};

// An empty result stands both for an empty payload and for a refused URL, so the caller cannot
// tell them apart. Web and file addresses are refused without being fetched or opened.
TEST_P(ImageFromDataUrl, DecodesOnlyBase64DataUrls) {
    EXPECT_EQ(image_from_data_url(GetParam().url), GetParam().bytes);
}

// Padding fixes the byte count: "YWI=" gives two bytes, "YQ==" one, and "YWJj" three. "YWJ" is
// refused because its length is not a multiple of four. The ";base64" marker counts only before
// the first comma; after it, the same text is just data.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageFromDataUrl,
    testing::Values(DataUrlCase{"png", "data:image/png;base64,iVBORw==", "\x89PNG"},
                    DataUrlCase{"one_padding", "data:application/octet-stream;base64,YWI=", "ab"},
                    DataUrlCase{"two_padding", "data:image/jpeg;base64,YQ==", "a"},
                    DataUrlCase{"no_padding", "data:image/gif;base64,YWJj", "abc"},
                    DataUrlCase{"empty_payload", "data:image/png;base64,", ""},
                    DataUrlCase{"not_base64", "data:image/svg+xml,<svg/>", ""},
                    DataUrlCase{"base64_only_in_the_data", "data:text/plain,;base64,YWJj", ""},
                    DataUrlCase{"bad_character", "data:image/png;base64,YW*j", ""},
                    DataUrlCase{"cut_short", "data:image/png;base64,YWJ", ""},
                    DataUrlCase{"a_web_address", "https://example.test/photo.png", ""},
                    DataUrlCase{"a_file", "file:///etc/passwd", ""}),
    [](const testing::TestParamInfo<DataUrlCase>& info) { return std::string(info.param.name); });

// Wraps the JSON as the arguments of shell.notify, the command name that the error messages below
// repeat.
Result<NotificationContent> read(const nlohmann::json& args) {
    return notification_request(CommandArguments("shell.notify", args));
}

TEST(NotificationRequest, ReadsTheIconAndTheActionsAsTheWebNamesThem) {
    const auto content = read({{"title", "Grace · Design"},
                               {"body", "hi"},
                               {"icon", "data:image/png;base64,YWJj"},
                               {"actions",
                                {{{"action", "mark-read"}, {"title", "Mark as read"}},
                                 {{"action", "reply"}, {"title", "Reply"}, {"type", "text"}},
                                 {{"action", "later"}, {"title", "Later"}, {"type", "button"}}}}});
    ASSERT_TRUE(content) << content.error().message;
    EXPECT_EQ(content->title, "Grace · Design");
    // The icon arrives already decoded: "YWJj" has become the three bytes "abc".
    EXPECT_EQ(content->icon, "abc");
    ASSERT_EQ(content->actions.size(), 3u);
    EXPECT_EQ(content->actions[0].id, "mark-read");
    EXPECT_EQ(content->actions[0].title, "Mark as read");
    // An action without a `type` is a button, the same as one that says "button"; "text" is what
    // makes a reply.
    EXPECT_EQ(content->actions[0].kind, NotificationActionKind::button);
    EXPECT_EQ(content->actions[1].kind, NotificationActionKind::reply);
    EXPECT_EQ(content->actions[2].kind, NotificationActionKind::button);
}

// Icon and actions are optional, and an empty body is accepted as long as it is present.
TEST(NotificationRequest, GoesWithoutIconAndActions) {
    const auto content = read({{"title", "t"}, {"body", ""}});
    ASSERT_TRUE(content);
    EXPECT_TRUE(content->icon.empty());
    EXPECT_TRUE(content->actions.empty());
}

// Each entry breaks one rule: an icon that is a number, actions given as a text, a list holding a
// text, an action without a title, and an unknown type. The messages are copied into strings
// because each Result is a temporary that ends with its initializer.
TEST(NotificationRequest, RefusesMistypedParts) {
    const std::string mistyped[] = {
        read({{"title", "t"}, {"body", ""}, {"icon", 3}}).error().message,
        read({{"title", "t"}, {"body", ""}, {"actions", "mark-read"}}).error().message,
        read({{"title", "t"}, {"body", ""}, {"actions", {"mark-read"}}}).error().message,
        read({{"title", "t"}, {"body", ""}, {"actions", {{{"action", "a"}}}}}).error().message,
        read({{"title", "t"},
              {"body", ""},
              {"actions", {{{"action", "a"}, {"title", "A"}, {"type", "menu"}}}}})
            .error()
            .message,
    };
    EXPECT_EQ(mistyped[0], "argument `icon` of command shell.notify must be a text");
    EXPECT_EQ(mistyped[1], "argument `actions` of command shell.notify must be a list of objects");
    EXPECT_EQ(mistyped[2], "argument `actions` of command shell.notify must be a list of objects");
    // The wording is the one for command arguments, although the missing `title` belongs to the
    // action; the notification's own title was given.
    EXPECT_EQ(mistyped[3], "command shell.notify is missing argument `title`");
    EXPECT_EQ(mistyped[4], "an action's `type` must be \"button\" or \"text\"");
}

} // namespace
} // namespace orvane
