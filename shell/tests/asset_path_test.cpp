#include "core/pages/asset_path.h"

#include "support/asset_fixture.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using testing::AssetFixture;

const AssetFixture& fixture() {
    static const AssetFixture files({
        {"/index.html", "<p>index</p>"},
        {"/bubble.html", "<p>bubble</p>"},
        {"/monitor.html", "<p>monitor</p>"},
        {"/assets/main-9SvOdlnh.js", "export {};"},
        {"/docs/index.html", "<p>docs</p>"},
        {"/a b.txt", "spaced"},
        {"/A.js", "a"},
        {"/%41.js", "escaped a"},
    });
    return files;
}

struct ResolveCase {
    const char* name;
    std::string url_path;
    std::string expected_entry;
    std::string expected_requested;
};

class ResolveAssetPath : public ::testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveAssetPath, FindsTheExpectedEntry) {
    const ResolveCase& c = GetParam();
    const ResolvedAsset resolved = resolve_asset_path(fixture().table(), c.url_path);
    ASSERT_NE(resolved.entry, nullptr);
    EXPECT_EQ(resolved.entry->path, c.expected_entry);
    EXPECT_EQ(resolved.requested, c.expected_requested);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ResolveAssetPath,
    ::testing::Values(
        ResolveCase{"Root", "/", "/index.html", ""}, ResolveCase{"Empty", "", "/index.html", ""},
        ResolveCase{"ExactFile", "/bubble.html", "/bubble.html", "/bubble.html"},
        ResolveCase{"TrailingSlashDropped", "/bubble.html/", "/bubble.html", "/bubble.html"},
        ResolveCase{"HtmlFallback", "/bubble", "/bubble.html", "/bubble"},
        ResolveCase{"HtmlFallbackWithSlash", "/bubble/", "/bubble.html", "/bubble"},
        ResolveCase{"IndexOfFolder", "/docs", "/docs/index.html", "/docs"},
        ResolveCase{"ClientRoute", "/login", "/index.html", "/login"},
        ResolveCase{"NestedClientRoute", "/chat/42/files", "/index.html", "/chat/42/files"},
        ResolveCase{"EncodedHyphen", "/assets/main%2D9SvOdlnh.js", "/assets/main-9SvOdlnh.js",
                    "/assets/main-9SvOdlnh.js"},
        ResolveCase{"EncodedSpace", "/a%20b.txt", "/a b.txt", "/a b.txt"},
        ResolveCase{"DotDotIsNotNormalised", "/assets/../bubble.html", "/index.html",
                    "/assets/../bubble.html"},
        ResolveCase{"EncodedDotDot", "/%2e%2e/%2E%2E/etc/passwd", "/index.html",
                    "/../../etc/passwd"},
        ResolveCase{"NulAfterName", "/bubble.html%00", "/index.html",
                    std::string("/bubble.html\0", 13)},
        ResolveCase{"NulBeforeExtension", "/bubble%00.html", "/index.html",
                    std::string("/bubble\0.html", 13)},
        ResolveCase{"DoubleEncodingDecodedOnce", "/%2541.js", "/%41.js", "/%41.js"},
        ResolveCase{"SingleEncoding", "/%41.js", "/A.js", "/A.js"},
        ResolveCase{"BadEscapeKept", "/%zz", "/index.html", "/%zz"},
        ResolveCase{"TruncatedEscapeKept", "/A.js%4", "/index.html", "/A.js%4"},
        ResolveCase{"DoubleSlash", "//", "/index.html", "/"},
        ResolveCase{"FolderWithoutIndex", "/assets/", "/index.html", "/assets"}),
    [](const auto& info) { return info.param.name; });

TEST(ResolveAssetPathWithoutIndex, GivesNoEntry) {
    const AssetFixture only_bubble({testing::FixtureFile{"/bubble.html", "<p>bubble</p>"}});
    EXPECT_EQ(resolve_asset_path(only_bubble.table(), "/login").entry, nullptr);
    EXPECT_NE(resolve_asset_path(only_bubble.table(), "/bubble").entry, nullptr);
}

} // namespace
} // namespace orvane
