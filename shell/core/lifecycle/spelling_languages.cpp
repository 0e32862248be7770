#include "core/lifecycle/spelling_languages.h"

#include <algorithm>

namespace orvane {

namespace {

bool is_letters(const std::string& text, std::size_t length) {
    return text.size() == length && std::ranges::all_of(text, [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
           });
}

// "ll_CC" from a locale name, or empty when it names no language with a country.
std::string language_with_country(const std::string& name) {
    std::string bare = name.substr(0, name.find_first_of(".@"));
    const std::size_t underscore = bare.find('_');
    if (underscore == std::string::npos)
        return "";
    const std::string language = bare.substr(0, underscore);
    const std::string country = bare.substr(underscore + 1);
    if (!is_letters(language, 2) && !is_letters(language, 3))
        return "";
    if (!is_letters(country, 2))
        return "";
    return bare;
}

} // namespace

std::vector<std::string> spelling_languages(const std::vector<std::string>& locale_names) {
    std::vector<std::string> languages;
    for (const std::string& name : locale_names) {
        const std::string language = language_with_country(name);
        if (!language.empty() && std::ranges::find(languages, language) == languages.end())
            languages.push_back(language);
    }
    if (languages.empty())
        languages.emplace_back("en_US");
    return languages;
}

} // namespace orvane
