#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/outcome.h"
#include "http/http_types.h"
#include "http/uploaded_file.h"

namespace orvane::server {

// The single `file` part of a multipart upload. Parts of other names are skipped; a part
// larger than `max_bytes` is refused with 413. A form that cannot be read is refused with
// k_unreadable_upload, never with the parser's own words.
Outcome<UploadedFile> read_upload_form(const Request& request, std::uint64_t max_bytes);

// "1023 B", "1.5 KB", "25.0 MB", as the client formats sizes.
std::string format_size(std::uint64_t bytes);

// The refusal text the client shows for a file over the limit.
std::string too_large_text(std::string_view file_name, std::uint64_t size, std::uint64_t max_bytes);

inline constexpr const char* k_unreadable_upload =
    "The upload could not be read. Please try again.";

} // namespace orvane::server
