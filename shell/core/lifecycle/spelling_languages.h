#pragma once

#include <string>
#include <vector>

namespace orvane {

// The spell checker's languages from the user's locale names, most wanted first (as
// g_get_language_names gives them: "de_AT.UTF-8", "de_AT", "de", "C"): each language with
// its country, as dictionaries are named ("de_AT"), without codesets, modifiers or repeats;
// American English when the locale names none.
std::vector<std::string> spelling_languages(const std::vector<std::string>& locale_names);

} // namespace orvane
