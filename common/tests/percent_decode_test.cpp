/*
 * Runs one table of inputs through both percent decoders. The lenient one must give the expected
 * text for each row, while the strict one must either give the same text or refuse, as the row
 * says. Rows that are refused hold a "%" without two hex digits after it.
 */
#include "common/percent_decode.h"

#include <gtest/gtest.h>

namespace orvane::common {
namespace {

struct DecodeCase {
    const char* name;
    std::string_view encoded;
    std::string_view decoded;
    // Whether the strict decoder takes it; when it does, it agrees with the lenient one.
    bool strict_takes;
};

class PercentDecoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(PercentDecoding, DecodesOnce) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(percent_decode(c.encoded), c.decoded);
    const auto strict = percent_decode_strict(c.encoded);
    ASSERT_EQ(strict.has_value(), c.strict_takes);
    if (strict) {
        EXPECT_EQ(*strict, c.decoded);
    }
}

// In "%%41" the first "%" is followed by "%4", so it stays, and the escape after it still decodes
// to "A". The null byte needs an explicit length, since a view made from a plain literal would
// stop before it.
INSTANTIATE_TEST_SUITE_P(
    Escapes, PercentDecoding,
    ::testing::Values(
        DecodeCase{"Plain", "/a/b.js", "/a/b.js", true}, DecodeCase{"Upper", "%4A", "J", true},
        DecodeCase{"Lower", "%4a", "J", true}, DecodeCase{"Space", "a%20b", "a b", true},
        DecodeCase{"Nul", "%00", std::string_view("\0", 1), true},
        DecodeCase{"Utf8", "%E2%80%94", "\u2014", true}, DecodeCase{"Double", "%2541", "%41", true},
        DecodeCase{"EscapeAtEnd", "x%41", "xA", true}, DecodeCase{"PlusStays", "a+b", "a+b", true},
        DecodeCase{"PercentBeforeEscape", "%%41", "%A", false},
        DecodeCase{"LonePercent", "%", "%", false}, DecodeCase{"OneDigit", "%4", "%4", false},
        DecodeCase{"NotHex", "%g1", "%g1", false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace orvane::common
