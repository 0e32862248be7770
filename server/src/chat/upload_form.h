#pragma once

#include <cstdint>

#include "chat/uploaded_file.h"
#include "core/outcome.h"
#include "http/http_types.h"

namespace orvane::server::chat {

// The single `file` part of a multipart upload. Parts of other names are skipped; a part
// larger than `max_bytes` is refused with 413.
Outcome<UploadedFile> read_upload_form(const Request& request, std::uint64_t max_bytes);

} // namespace orvane::server::chat
