#pragma once

#include <string>
#include <string_view>

namespace orvane::common {

// UTF-8 as the Unicode standard defines it: no overlong forms, no surrogates, nothing past
// U+10FFFF.

bool is_valid_utf8(std::string_view bytes);

// The code points of `bytes`; each invalid sequence becomes one U+FFFD per maximal bad
// prefix, as browsers decode.
std::u32string decode_utf8(std::string_view bytes);

// `text` as UTF-8; every value must be a Unicode scalar value.
std::string encode_utf8(std::u32string_view text);

// `bytes` with every invalid sequence replaced as `decode_utf8` does, so the text can go
// into JSON or before a person.
std::string utf8_lossy(std::string_view bytes);

} // namespace orvane::common
