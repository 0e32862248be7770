#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/outcome.h"

namespace orvane::server {

// How long one conversion may take before it is stopped.
inline constexpr std::chrono::seconds k_slides_conversion_limit{120};

// The address space one conversion may use, its helpers included.
inline constexpr long long k_slides_conversion_memory = 2LL << 30;

// Turns a presentation (`ppt` or `pptx`, by `extension`) into PDF with LibreOffice in
// headless mode, inside a sandbox (bubblewrap): no network, the system folders read-only, the
// presentation read-only under a fixed name, a private output folder and a throw-away home
// that also holds its profile; nothing else of this machine is visible. The converter runs
// from an argument list, never a shell, with its memory bounded, and is stopped after `limit`
// or when its work pool closes. Refused with 404 when the converter or the sandbox is missing
// or cannot start, fails or takes too long, so the file is offered as a download instead; it
// never runs outside the sandbox.
Outcome<std::string> slides_to_pdf(const std::filesystem::path& source, std::string_view extension,
                                   std::chrono::milliseconds limit = k_slides_conversion_limit);

} // namespace orvane::server
