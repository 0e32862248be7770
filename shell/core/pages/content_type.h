#pragma once

#include <string_view>

namespace orvane {

// The content type of a response: from the content's leading magic bytes when they name a
// type (never for ".svg" requests), otherwise from the requested path's extension.
std::string_view content_type(std::string_view content, std::string_view requested_path);

} // namespace orvane
