#include "tools/asset_source_writer.h"
#include "tools/csp_hash.h"
#include "tools/inline_scripts.h"

#include <gtest/gtest.h>

namespace orvane::tools {
namespace {

TEST(CspSha256Source, MatchesKnownDigests) {
    EXPECT_EQ(csp_sha256_source(""), "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
    EXPECT_EQ(csp_sha256_source("alert('Hello, world.');"),
              "'sha256-qznLcsROx4GACP2dm0UCKCzCG+HiZ1guq6ZZDob/Tng='");
}

struct InlineCase {
    const char* name;
    std::string html;
    std::vector<std::string> expected;
};

class InlineScripts : public ::testing::TestWithParam<InlineCase> {};

TEST_P(InlineScripts, FindsTheTextOfInlineScriptsOnly) {
    const auto found = inline_scripts(GetParam().html);
    EXPECT_EQ(std::vector<std::string>(found.begin(), found.end()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, InlineScripts,
    ::testing::Values(
        InlineCase{"None", "<html><body>hi</body></html>", {}},
        InlineCase{"OneKeepsWhitespace",
                   "<head><script>\n  start();\n</script></head>",
                   {"\n  start();\n"}},
        InlineCase{"ModuleWithSrcSkipped",
                   "<script type=\"module\" crossorigin src=\"/assets/main.js\"></script>",
                   {}},
        InlineCase{"UpperCaseTags", "<SCRIPT>a()</SCRIPT>", {"a()"}},
        InlineCase{"SrcInsideAValueIsNotSrc", "<script data-note=\"src\">b()</script>", {"b()"}},
        InlineCase{"GreaterThanInAttribute", "<script data-x=\"a>b\">c()</script>", {"c()"}},
        InlineCase{"SeveralInOrder",
                   "<script>one</script><script src=x></script><script>two</script>",
                   {"one", "two"}},
        InlineCase{
            "OtherElementWithSamePrefix", "<scripts>no</scripts><script>yes</script>", {"yes"}},
        InlineCase{"Unclosed", "<script>never closed", {}},
        InlineCase{"Empty", "<script></script>", {""}}),
    [](const auto& info) { return info.param.name; });

TEST(WriteAssetSource, SortsEntriesAndHashesAndEscapesPaths) {
    const std::string source =
        write_asset_source({{"/z.js", "\x0b", 1, {}}, {"/a \"q\".html", "\x0b", 1, {"'sha256-i'"}}},
                           {"'sha256-b'", "'sha256-a'"});
    const auto first = source.find("{\"/a \\\"q\\\".html\"sv, kData0, 1u, kInline0}");
    const auto second = source.find("{\"/z.js\"sv, kData1, 1u, {}}");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_LT(source.find("\"'sha256-a'\"sv"), source.find("\"'sha256-b'\"sv"));
    EXPECT_NE(source.find("std::span(kScriptHashes, 2)"), std::string::npos);
}

} // namespace
} // namespace orvane::tools
