#pragma once

#include "platform/result.h"

#include <filesystem>
#include <string_view>

namespace orvane {

// Replaces `file` with `text` so that a crash or power loss leaves either the old or the new
// file, never a mix (common::write_file_atomically), creating the file's folder when it is
// missing. Failures read as a line for the error log.
Result<void> write_file_atomically(const std::filesystem::path& file, std::string_view text);

} // namespace orvane
