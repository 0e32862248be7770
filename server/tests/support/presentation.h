#pragma once

// Small .pptx files built in memory, for the tests of slide previews.

#include <string>

namespace orvane::server::testing {

// A one-slide presentation whose picture is the PNG `png`, kept inside the file.
std::string presentation_with_embedded_picture(const std::string& png);

// A one-slide presentation whose picture is linked, not kept: `url` is fetched or read by
// whoever draws the slide (`http://…` or `file://…`).
std::string presentation_with_linked_picture(const std::string& url);

// A small red PNG.
std::string red_png();

} // namespace orvane::server::testing
