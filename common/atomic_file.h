#pragma once

#include "common/file_error.h"
#include "common/result.h"

#include <filesystem>
#include <string_view>
#include <sys/types.h>

namespace orvane::common {

// What to do when the file is already there.
enum class Existing { Replace, Keep };

// Whether the bytes were saved, or a file already there was kept.
enum class Saved { Written, KeptExisting };

// Saves `bytes` as `path` so that a crash or power loss leaves either the old file or the
// whole new one, never a mix: the bytes go to a temporary file beside it, which is flushed
// to disk and moved into place, and then the folder is flushed so the move lasts too.
// Keeping an existing file moves the new one in only where there is none, so that of two
// writers the first wins. The folder must exist; no temporary file is left behind.
Result<Saved, FileError> write_file_atomically(const std::filesystem::path& path,
                                               std::string_view bytes, Existing existing,
                                               mode_t mode = 0600);

// Moves a finished file to `target` for good: the file is flushed, renamed and its new
// folder flushed, so after a crash the target holds the whole file or is as it was.
Result<void, FileError> move_file_durably(const std::filesystem::path& file,
                                          const std::filesystem::path& target);

// Flushes a folder, so that a rename or link finished in it survives a crash.
Result<void, FileError> sync_folder(const std::filesystem::path& folder);

} // namespace orvane::common
