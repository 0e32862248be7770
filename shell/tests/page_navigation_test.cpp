/*
 * Checks which addresses a page may navigate to and how page addresses are built. The origin is a
 * parameter of both functions, so the same rules serve the app scheme and a local http server.
 */
#include "core/pages/page_navigation.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

struct NavigationCase {
    const char* uri;
    bool allowed;
};

class Navigation : public ::testing::TestWithParam<NavigationCase> {};

TEST_P(Navigation, StaysWithinThePagesOrigin) {
    EXPECT_EQ(is_allowed_navigation(GetParam().uri, "app://localhost"), GetParam().allowed)
        << GetParam().uri;
}

INSTANTIATE_TEST_SUITE_P(Uris, Navigation,
                         ::testing::Values(NavigationCase{"app://localhost/", true},
                                           NavigationCase{"app://localhost", true},
                                           NavigationCase{"app://localhost/bubble.html", true},
                                           NavigationCase{"app://localhost/chat/42?x=1#top", true},
                                           NavigationCase{"app://localhost?q", true},
                                           NavigationCase{"about:blank", true},
                                           NavigationCase{"about:srcdoc", true},
                                           NavigationCase{"app://localhost.evil.example/", false},
                                           NavigationCase{"app://localhost@evil.example/", false},
                                           NavigationCase{"app://localhost:8080/", false},
                                           NavigationCase{"app://other/", false},
                                           NavigationCase{"APP://localhost/", false},
                                           NavigationCase{"https://example.com/", false},
                                           NavigationCase{"http://localhost:5185/", false},
                                           NavigationCase{"file:///etc/passwd", false},
                                           NavigationCase{"data:text/html,<p>x</p>", false},
                                           NavigationCase{"javascript:alert(1)", false},
                                           NavigationCase{"blob:https://example.com/1", false},
                                           NavigationCase{"about:config", false},
                                           NavigationCase{"", false}));

// Exactly one slash joins the two parts: "/" brings its own, while "bubble.html" gets one added.
TEST(PageUrl, JoinsTheCataloguePageToTheOrigin) {
    EXPECT_EQ(page_url("app://localhost", "/"), "app://localhost/");
    EXPECT_EQ(page_url("app://localhost", "bubble.html"), "app://localhost/bubble.html");
    EXPECT_EQ(page_url("http://localhost:5185", "monitor.html"),
              "http://localhost:5185/monitor.html");
}

} // namespace
} // namespace orvane
