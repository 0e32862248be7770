/*
 * Runs one table of byte sequences through validation, lossy repair, and decoding followed by
 * encoding. Valid rows must come back unchanged, and the others must show the replacement
 * character in the right places and number. The rows sit on the edges of the format: the highest
 * scalar, overlong forms, surrogates and cut-short sequences.
 */
#include "common/utf8.h"

#include <gtest/gtest.h>

namespace orvane::common {
namespace {

// One byte sequence with its verdict and its repaired form; for a valid one the two strings are
// equal.
struct Utf8Case {
    const char* name;
    std::string_view bytes;
    bool valid;
    // The bytes as `utf8_lossy` gives them.
    std::string_view lossy;
};

class Utf8Decoding : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decoding, ValidatesAndReplacesAlike) {
    const Utf8Case& c = GetParam();
    EXPECT_EQ(is_valid_utf8(c.bytes), c.valid);
    EXPECT_EQ(utf8_lossy(c.bytes), c.lossy);
    // Decoding turns a bad prefix into U+FFFD, which encodes to the same three bytes the repair
    // inserts, so both routes must end in the same string.
    EXPECT_EQ(encode_utf8(decode_utf8(c.bytes)), c.lossy) << "decoding agrees with the repair";
}

// "\xEF\xBF\xBD" is U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Sequences, Utf8Decoding,
    ::testing::Values(
        Utf8Case{"Empty", "", true, ""}, Utf8Case{"Ascii", "plain", true, "plain"},
        Utf8Case{"EmbeddedNul", std::string_view("a\0b", 3), true, std::string_view("a\0b", 3)},
        Utf8Case{"TwoBytes", "/home/\xC3\xA9", true, "/home/\xC3\xA9"},
        Utf8Case{"ThreeBytes", "\xE2\x82\xAC", true, "\xE2\x82\xAC"},
        Utf8Case{"FourBytes", "\xF0\x9F\x98\x80", true, "\xF0\x9F\x98\x80"},
        Utf8Case{"HighestScalar", "\xF4\x8F\xBF\xBF", true, "\xF4\x8F\xBF\xBF"},
        Utf8Case{"LoneContinuation", "a\x80z", false, "a\xEF\xBF\xBDz"},
        Utf8Case{"LatinOneByte", "/home/\xE9x", false, "/home/\xEF\xBF\xBDx"},
        Utf8Case{"OverlongTwoBytes", "\xC0\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        Utf8Case{"OverlongThreeBytes", "\xE0\x80\xAF", false,
                 "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        Utf8Case{"Surrogate", "\xED\xA0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        Utf8Case{"PastLastScalar", "\xF4\x90\x80\x80", false,
                 "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        Utf8Case{"NeverALead", "\xFF", false, "\xEF\xBF\xBD"},
        // A cut-short sequence is one bad prefix: one replacement, not one per byte.
        Utf8Case{"TruncatedAtEnd", "\xF0\x9F\x98", false, "\xEF\xBF\xBD"},
        Utf8Case{"TruncatedBeforeAscii", "\xE2\x82x", false, "\xEF\xBF\xBDx"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvane::common
