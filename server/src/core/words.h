#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::server {

// A word of a text as search compares it: lower case without accents, with where it stands
// in the text counted in UTF-16 code units, the unit a browser's string offsets use.
struct Word {
    std::string folded;
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The words of valid UTF-8 `text`: runs of letters and digits, split at spaces, punctuation
// and control characters. Letters outside the Latin, Greek and Cyrillic alphabets are kept
// as they are.
std::vector<Word> words_of(std::string_view text);

} // namespace orvane::server
