#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/outcome.h"

namespace orvane::server {

// How long one conversion may take before it is stopped.
inline constexpr std::chrono::seconds k_slides_conversion_limit{120};

// Turns a presentation (`ppt` or `pptx`, by `extension`) into PDF with LibreOffice in
// headless mode. The converter runs without a shell, from an argument list, in a private
// temporary folder that also holds its profile, and is stopped after `limit`. Refused with
// 404 when the converter is missing, fails or takes too long, so the file is offered as a
// download instead.
Outcome<std::string> slides_to_pdf(const std::filesystem::path& source, std::string_view extension,
                                   std::chrono::milliseconds limit = k_slides_conversion_limit);

} // namespace orvane::server
