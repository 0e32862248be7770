#pragma once

#include "platform/result.h"

#include <string>
#include <string_view>

namespace orvane {

// The longest saved name, in Unicode scalar values.
inline constexpr std::size_t kDownloadNameLimit = 180;

// Turns the x-file-name header of a save into the name to save under: percent-decoded,
// read as UTF-8, its last path component, control and reserved characters replaced by "_",
// invisible format characters (bidirectional overrides, zero-width marks) removed so a name
// cannot pose as another type, white space and then full stops trimmed from both ends, cut
// to 180 characters; "download" when nothing is left. A header holding a byte other than a
// tab or visible ASCII fails with "Missing file name.".
Result<std::string> download_file_name(std::string_view header_value);

// The bytes read as UTF-8, each invalid sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

} // namespace orvane
