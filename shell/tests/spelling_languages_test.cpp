/*
 * Checks that spelling_languages turns a list of locale names into language_COUNTRY names, in
 * order and without repeats, and answers en_US when no name qualifies.
 */
#include "core/lifecycle/spelling_languages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane {
namespace {

using Names = std::vector<std::string>;

struct LanguageCase {
    const char* what;
    Names locale_names;
    Names expected;
};

class SpellingLanguages : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(SpellingLanguages, FollowTheLocaleWithEnglishAsTheFallback) {
    EXPECT_EQ(spelling_languages(GetParam().locale_names), GetParam().expected) << GetParam().what;
}

// Encodings and modifiers are cut off, so sr_RS@latin and sr_RS both give sr_RS, which is listed
// once. A bare language such as fr has no country and gives nothing. The last case breaks the form
// one way at a time: no language, one letter, a three-letter country, a digit.
INSTANTIATE_TEST_SUITE_P(
    Locales, SpellingLanguages,
    ::testing::Values(
        LanguageCase{"one locale", {"de_AT.UTF-8", "de_AT", "de.UTF-8", "de", "C"}, {"de_AT"}},
        LanguageCase{"LANGUAGE lists several",
                     {"pt_BR.UTF-8", "pt_BR", "pt", "en_GB.UTF-8", "en_GB", "en", "C"},
                     {"pt_BR", "en_GB"}},
        LanguageCase{"a modifier and a three-letter language",
                     {"sr_RS@latin", "sr_RS", "ast_ES.UTF-8", "C"},
                     {"sr_RS", "ast_ES"}},
        LanguageCase{"the C locale", {"C.UTF-8", "C"}, {"en_US"}},
        LanguageCase{"POSIX", {"POSIX"}, {"en_US"}},
        LanguageCase{"a language without a country", {"fr", "C"}, {"en_US"}},
        LanguageCase{"nothing at all", {}, {"en_US"}},
        LanguageCase{"names that are no locale", {"_US", "e_US", "en_USA", "1n_US"}, {"en_US"}}));

} // namespace
} // namespace orvane
