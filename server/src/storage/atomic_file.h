#pragma once

#include "core/outcome.h"

#include <filesystem>
#include <string_view>

namespace orvane::server {

// What to do when the file is already there.
enum class Existing { Replace, Keep };

// Whether the bytes were saved, or a file already there was kept.
enum class Saved { Written, KeptExisting };

// Saves `bytes` as `path` (mode 0600) so that after a crash the name holds either nothing
// or the whole file: the bytes go to a temporary file beside it, which is flushed to disk
// and then moved into place, and the folder is flushed so the move lasts too. Failures are
// logged with their cause and refused with the internal-failure text.
Outcome<Saved> save_file_atomically(const std::filesystem::path& path, std::string_view bytes,
                                    Existing existing);

} // namespace orvane::server
