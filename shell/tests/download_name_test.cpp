/*
 * Checks how a percent-encoded header value becomes a file name that can be saved. The table runs
 * whole headers through download_file_name, covering decoding, path stripping, replacement of
 * reserved characters, removal of invisible ones, trimming and cutting to length. Separate tests
 * cover headers that are refused outright and utf8_prefix, which shortens text without splitting a
 * character.
 */
#include "core/downloads/download_name.h"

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
    // Must be an ASSERT, since the next line dereferences the result, which holds a name only on
    // success.
    ASSERT_TRUE(name.ok()) << name.error().message;
    EXPECT_EQ(*name, c.expected);
}

// This and the other strings below have to stay above the suite instantiation, whose rows copy
// from them.
const std::string k200(200, 'a');

// `count` copies of one character, percent-encoded as the page sends it and as saved.
std::string repeated(const std::string& piece, int count) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += piece;
    return out;
}
const std::string k_euro = "\xE2\x82\xAC";      // three bytes
const std::string k_smile = "\xF0\x9F\x98\x80"; // four bytes

// Decoding comes before the path is split, so %2F separates folders just as a plain slash does,
// and "folder///" has an empty last part and becomes "download". Each undecodable byte turns into
// its own U+FFFD, which is why a three-byte surrogate yields three. Invisible characters go before
// the dots are trimmed, so a zero-width space can't shield the dot of ".bashrc". Spaces are
// trimmed once, ahead of the dots: ". name ." keeps the spaces that the dots had covered. The
// mixed row ends at 2 + 63 * 4 = 254 bytes.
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
        // 180 characters of three bytes are 540 bytes: 85 whole characters fit in 255.
        NameCase{"ThreeByteCharactersCutTo255Bytes", repeated("%E2%82%AC", 180),
                 repeated(k_euro, 85)},
        // 63 four-byte characters are 252 bytes; the 64th would split at byte 255.
        NameCase{"FourByteCharactersCutAtACharacterBoundary", repeated("%F0%9F%98%80", 180),
                 repeated(k_smile, 63)},
        NameCase{"MixedCutAtACharacterBoundary", "ab" + repeated("%F0%9F%98%80", 70),
                 "ab" + repeated(k_smile, 63)},
        // 180 characters of which ten are two bytes wide: 190 bytes, within the byte limit.
        NameCase{"CutCountsCharacters", std::string(170, 'x') + repeated("%C3%A9", 20),
                 std::string(170, 'x') + repeated("\xC3\xA9", 10)}),
    [](const auto& info) { return std::string(info.param.name); });

// The raw header has to be ASCII already, with anything else percent-encoded. The same characters
// are accepted in encoded form in the table above, where %00 and %7F become underscores. A raw tab
// is let through as well and is replaced later.
TEST(DownloadFileNameHeader, RefusesBytesOutsideVisibleAscii) {
    // The last string is given its length of 3, because without it the string would stop at the
    // NUL and be just "a".
    for (const std::string& header :
         {std::string("\xC3\x9C"
                      "bersicht.pdf"),
          std::string("a\nb"), std::string("a\x7F"), std::string("a\0b", 3)}) {
        const auto name = download_file_name(header);
        ASSERT_FALSE(name.ok()) << header;
        EXPECT_EQ(name.error().message, "Missing file name.");
    }
}

TEST(Utf8Prefix, NeverSplitsACharacter) {
    const std::string text = "a" + k_euro + "b"; // 5 bytes
    EXPECT_EQ(utf8_prefix(text, 10), text);
    EXPECT_EQ(utf8_prefix(text, 5), text);
    // The euro sign takes up bytes 2 to 4, so a limit of 4 just holds it. A limit of 3 would cut
    // it, and the result falls back to "a".
    EXPECT_EQ(utf8_prefix(text, 4), "a" + k_euro);
    EXPECT_EQ(utf8_prefix(text, 3), "a");
    EXPECT_EQ(utf8_prefix(text, 1), "a");
    EXPECT_EQ(utf8_prefix(text, 0), "");
}

} // namespace
} // namespace orvane
