#include "core/download_name.h"

#include <gtest/gtest.h>

#include <string>

namespace orvane {
namespace {

struct NameCase {
    const char* name;
    std::string header;
    std::string expected;
};

class DownloadFileName : public ::testing::TestWithParam<NameCase> {};

TEST_P(DownloadFileName, CleansTheHeaderIntoASafeName) {
    const NameCase& c = GetParam();
    const auto name = download_file_name(c.header);
    ASSERT_TRUE(name.ok()) << name.error().message;
    EXPECT_EQ(*name, c.expected);
}

const std::string k200(200, 'a');

INSTANTIATE_TEST_SUITE_P(
    Names, DownloadFileName,
    ::testing::Values(
        NameCase{"Plain", "report.pdf", "report.pdf"},
        NameCase{"EncodedSpace", "my%20report.pdf", "my report.pdf"},
        NameCase{"Umlaut", "%C3%9Cbersicht.pdf",
                 "\xC3\x9C"
                 "bersicht.pdf"},
        NameCase{"LoneBadPercentStays", "100%.txt", "100%.txt"},
        NameCase{"SlashPath", "reports/2024/summary.pdf", "summary.pdf"},
        NameCase{"BackslashPath", "reports\\2024\\summary.pdf", "summary.pdf"},
        NameCase{"EncodedSlashPath", "..%2F..%2Fetc%2Fpasswd", "passwd"},
        NameCase{"SlashRunAtEnd", "folder///", "download"},
        NameCase{"Reserved", "My:File?.txt", "My_File_.txt"},
        NameCase{"AllReserved", "a<b>c\"d|e*f", "a_b_c_d_e_f"},
        NameCase{"Tab", "a\tb.txt", "a_b.txt"}, NameCase{"EncodedNul", "a%00b.txt", "a_b.txt"},
        NameCase{"EncodedC1Control", "a%C2%85b.txt", "a_b.txt"},
        NameCase{"EncodedDelete", "a%7Fb.txt", "a_b.txt"},
        NameCase{"InvalidUtf8", "a%FFb.txt",
                 "a\xEF\xBF\xBD"
                 "b.txt"},
        NameCase{"EncodedSurrogateIsInvalid", "a%ED%A0%80b",
                 "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
                 "b"},
        NameCase{"OverlongSlashIsNoSlash", "a%C0%AFb",
                 "a\xEF\xBF\xBD\xEF\xBF\xBD"
                 "b"},
        NameCase{"Spaces", "%20%20%20", "download"}, NameCase{"Dots", "...", "download"},
        NameCase{"Dot", ".", "download"}, NameCase{"DotDot", "..", "download"},
        NameCase{"Empty", "", "download"},
        NameCase{"LeadingAndTrailingDots", "...hidden.txt.", "hidden.txt"},
        NameCase{"SpaceUncoveredByDotTrimStays", ". name .", " name "},
        NameCase{"UnicodeSpacesTrimmed", "%E3%80%80%C2%A0name.txt%E2%80%83", "name.txt"},
        NameCase{"RightToLeftOverride", "invoice_%E2%80%AEfdp.exe", "invoice_fdp.exe"},
        NameCase{"IsolatesAndMarks", "a%E2%81%A6b%E2%80%8Fc%E2%80%8Bd%EF%BB%BF.pdf", "abcd.pdf"},
        NameCase{"SoftHyphen", "in%C2%ADvoice.pdf", "invoice.pdf"},
        NameCase{"TagCharacters", "a%F3%A0%80%81b", "ab"},
        NameCase{"OnlyInvisible", "%E2%80%AE%E2%80%8B", "download"},
        NameCase{"InvisibleBeforeDot", "%E2%80%8B.bashrc", "bashrc"},
        NameCase{"ReservedWindowsNameKept", "CON", "CON"},
        NameCase{"CutTo180", k200, std::string(180, 'a')},
        NameCase{"CutCountsCharacters",
                 std::string(90, 'x') +
                     [] {
                         std::string s;
                         for (int i = 0; i < 100; ++i)
                             s += "%C3%A9";
                         return s;
                     }(),
                 std::string(90, 'x') +
                     [] {
                         std::string s;
                         for (int i = 0; i < 90; ++i)
                             s += "\xC3\xA9";
                         return s;
                     }()}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DownloadFileNameHeader, RefusesBytesOutsideVisibleAscii) {
    for (const std::string& header :
         {std::string("\xC3\x9C"
                      "bersicht.pdf"),
          std::string("a\nb"), std::string("a\x7F"), std::string("a\0b", 3)}) {
        const auto name = download_file_name(header);
        ASSERT_FALSE(name.ok()) << header;
        EXPECT_EQ(name.error().message, "Missing file name.");
    }
}

TEST(Utf8Lossy, KeepsValidTextAndMarksBadBytes) {
    EXPECT_EQ(utf8_lossy("/home/\xC3\xA9"), "/home/\xC3\xA9");
    EXPECT_EQ(utf8_lossy("/home/\xE9x"), "/home/\xEF\xBF\xBDx");
    EXPECT_EQ(utf8_lossy("\xF0\x9F\x98"), "\xEF\xBF\xBD");
}

} // namespace
} // namespace orvane
