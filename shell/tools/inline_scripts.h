#pragma once

#include <string_view>
#include <vector>

namespace orvane::tools {

// The text of every inline script element of an HTML page, exactly as written between its
// opening and closing tag (what the webview hashes). Script elements with a src attribute
// are not inline and are skipped.
std::vector<std::string_view> inline_scripts(std::string_view html);

} // namespace orvane::tools
