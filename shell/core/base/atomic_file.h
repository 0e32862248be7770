#pragma once

#include "platform/result.h"

#include <filesystem>
#include <string_view>

namespace orvane {

// Replaces `file` with `text` so that a crash or power loss leaves either the old or the new
// file, never a mix: the text goes to a temporary file beside it, which is flushed to disk
// and renamed over the file, and then the folder is flushed so the rename itself lasts.
// Creates the file's folder when it is missing. No temporary file is left behind.
Result<void> write_file_atomically(const std::filesystem::path& file, std::string_view text);

} // namespace orvane
