#pragma once

#include "platform/result.h"

#include <string>
#include <string_view>

namespace orvane {

// The longest saved name, in Unicode scalar values.
inline constexpr std::size_t k_download_name_limit = 180;
// The longest name a file system takes, in bytes (NAME_MAX): 180 characters of four bytes
// each would not fit.
inline constexpr std::size_t k_file_name_byte_limit = 255;

// Turns the x-file-name header of a save into the name to save under: percent-decoded,
// read as UTF-8, its last path component, control and reserved characters replaced by "_",
// invisible format characters (bidirectional overrides, zero-width marks) removed so a name
// cannot pose as another type, white space and then full stops trimmed from both ends, cut
// to 180 characters and to 255 bytes; "download" when nothing is left. A header holding a byte
// other than a tab or visible ASCII fails with "Missing file name.".
Result<std::string> download_file_name(std::string_view header_value);

// The longest start of UTF-8 `text` that fits in `max_bytes` without splitting a character.
std::string_view utf8_prefix(std::string_view text, std::size_t max_bytes);

} // namespace orvane
