/*
 * Checks how the page server answers requests from a table of compressed files, and which
 * Content-Security-Policy goes with each page. The fixture compresses small files and supplies
 * script hashes; the server decompresses a file on request, and for HTML it adds the hashes to the
 * configured policy. Routes without a file fall back to the index page, and damaged data gives a
 * 500 for that file alone.
 */
#include "core/pages/page_server.h"

#include "core/pages/csp.h"
#include "support/asset_fixture.h"

#include <gtest/gtest.h>

#include <regex>

namespace orvane {
namespace {

using testing::AssetFixture;

// Returns one directive with its name and sources, or an empty string when it is absent. The name
// must stand at the start or after "; ", so text inside another directive's sources is not taken
// for it, and the match runs up to the next semicolon.
std::string directive(const std::string& header, const std::string& name) {
    std::smatch match;
    const std::regex pattern("(^|; )(" + name + " [^;]*)");
    return std::regex_search(header, match, pattern) ? match[2].str() : "";
}

int hash_count(const std::string& sources) {
    int count = 0;
    // The search resumes one character after the last hit, which is enough because the pattern
    // cannot overlap itself.
    for (std::size_t at = sources.find("'sha256-"); at != std::string::npos;
         at = sources.find("'sha256-", at + 1)) {
        ++count;
    }
    return count;
}

class PageServerTest : public ::testing::Test {
  protected:
    // The third value of an entry lists the hashes of that page's inline scripts; the last list
    // holds the script file hashes shared by all pages. The PNG text needs its explicit length of
    // 16, since it contains zero bytes that would otherwise end the string early. This member must
    // stay above m_server, which is built from its table.
    AssetFixture m_files{
        {
            {"/index.html", "<!doctype html><script>start()</script>", {"'sha256-inline='"}},
            {"/bubble.html", "<!doctype html><p>bubble</p>"},
            {"/monitor.html", "<!doctype html><p>monitor</p>"},
            {"/assets/main-9SvOdlnh.js", "export {};"},
            {"/assets/bubble-CSX5XPTK.js", "export {};"},
            {"/logo.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)},
        },
        {"'sha256-bubble='", "'sha256-main='"}};
    PageServer m_server{m_files.table(), content_security_policy()};
};

TEST_F(PageServerTest, ServesTheDecompressedPage) {
    const SchemeResponse response = m_server.serve("/");
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "<!doctype html><script>start()</script>");
    EXPECT_EQ(*response.header("Content-Type"), "text/html");
}

TEST_F(PageServerTest, IndexCarriesOneMoreHashThanPagesWithoutInlineScripts) {
    const auto index_csp = m_server.serve("/").header("Content-Security-Policy");
    const auto bubble_csp = m_server.serve("/bubble.html").header("Content-Security-Policy");
    // The path has no extension. Its policy equals the bubble's below, without the inline hash,
    // which shows that it reached monitor.html and not the index fallback.
    const auto monitor_csp = m_server.serve("/monitor").header("Content-Security-Policy");
    // The headers are optionals, so they must be known to exist before they are dereferenced.
    ASSERT_TRUE(index_csp && bubble_csp && monitor_csp);

    EXPECT_EQ(directive(*index_csp, "script-src"),
              "script-src 'self' 'sha256-bubble=' 'sha256-main=' 'sha256-inline='");
    EXPECT_EQ(directive(*bubble_csp, "script-src"),
              "script-src 'self' 'sha256-bubble=' 'sha256-main='");
    EXPECT_EQ(hash_count(*index_csp), hash_count(*bubble_csp) + 1);
    EXPECT_EQ(*monitor_csp, *bubble_csp);
}

TEST_F(PageServerTest, StyleAndOtherDirectivesStayAsConfigured) {
    const std::string csp = *m_server.serve("/").header("Content-Security-Policy");
    EXPECT_EQ(directive(csp, "style-src"), "style-src 'self' 'unsafe-inline'");
    EXPECT_EQ(directive(csp, "default-src"), "default-src 'self'");
    // The surrounding spaces make this match a whole source and not the beginning of a longer one.
    EXPECT_NE(directive(csp, "connect-src").find(" ipc://localhost "), std::string::npos);
    EXPECT_NE(directive(csp, "connect-src").find(" ws://localhost:3001"), std::string::npos);
}

TEST_F(PageServerTest, ClientRouteGetsTheIndexAsHtmlWithItsPolicy) {
    // No file has this name, so the index is sent with status 200 and the client's router can
    // handle the path. The policy must be the index's own, or its inline script would be blocked.
    const SchemeResponse response = m_server.serve("/login");
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(*response.header("Content-Type"), "text/html");
    EXPECT_EQ(*response.header("Content-Security-Policy"),
              *m_server.serve("/").header("Content-Security-Policy"));
}

TEST_F(PageServerTest, NonHtmlResponsesCarryNoPolicy) {
    // "%2D" is an escaped hyphen, so the path has to be decoded before the table lookup.
    const SchemeResponse script = m_server.serve("/assets/main%2D9SvOdlnh.js");
    EXPECT_EQ(script.body, "export {};");
    EXPECT_EQ(*script.header("Content-Type"), "text/javascript");
    EXPECT_EQ(script.header("Content-Security-Policy"), std::nullopt);

    const SchemeResponse logo = m_server.serve("/logo.png");
    EXPECT_EQ(*logo.header("Content-Type"), "image/png");
    EXPECT_EQ(logo.header("Content-Security-Policy"), std::nullopt);
}

TEST_F(PageServerTest, CorruptAssetFailsAloneWithAnError) {
    // The change is made after the server was built and still takes effect, so the server reads
    // the fixture's current data on each request.
    m_files.set_compressed("/bubble.html", "not a brotli stream");
    const SchemeResponse broken = m_server.serve("/bubble.html");
    EXPECT_EQ(broken.status, 500);
    EXPECT_EQ(broken.body, "asset could not be decoded: /bubble.html");
    EXPECT_EQ(m_server.serve("/monitor.html").status, 200);
}

TEST_F(PageServerTest, StreamLongerThanRecordedSizeIsCorrupt) {
    // The stream itself is valid brotli, but it unpacks to 9 characters more than the size
    // recorded for the file, and that mismatch counts as corrupt.
    m_files.set_compressed("/bubble.html",
                           testing::brotli_compress("<!doctype html><p>bubble</p> and more"));
    EXPECT_EQ(m_server.serve("/bubble.html").status, 500);
}

// The fallback needs an index to fall back to; without one, a client route is a plain 404. The
// lower-case header name shows that header lookup ignores case.
TEST(PageServerWithoutIndex, AnswersAssetNotFound) {
    const AssetFixture files({testing::FixtureFile{"/bubble.html", "<p>bubble</p>"}});
    const PageServer server(files.table(), content_security_policy());
    const SchemeResponse response = server.serve("/login");
    EXPECT_EQ(response.status, 404);
    EXPECT_EQ(response.body, "asset not found: /login");
    EXPECT_EQ(*response.header("content-type"), "text/plain; charset=utf-8");
}

TEST(ComposePageCsp, SerialisesDirectivesInOrder) {
    const CspPolicy base{{"default-src", {"'self'"}},
                         {"script-src", {"'self'"}},
                         {"style-src", {"'self'", "'unsafe-inline'"}}};
    // Script file hashes come before inline hashes, and both go to script-src alone. With both
    // lists empty the base policy is written unchanged.
    const std::string_view files[] = {"'sha256-a'"};
    const std::string_view inline_scripts[] = {"'sha256-b'"};
    EXPECT_EQ(compose_page_csp(base, files, inline_scripts),
              "default-src 'self'; script-src 'self' 'sha256-a' 'sha256-b'; style-src 'self' "
              "'unsafe-inline'");
    EXPECT_EQ(compose_page_csp(base, {}, {}),
              "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'");
}

} // namespace
} // namespace orvane
