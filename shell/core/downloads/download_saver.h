#pragma once

#include "platform/result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace orvane {

// "{stem} ({n}){ext}", the extension being what follows the name's last full stop (a
// leading full stop starts no extension): "archive.tar.gz" gives "archive.tar (1).gz". The
// stem is shortened, at a character boundary, where the number would push the name past
// the file system's 255 bytes.
std::string numbered_name(std::string_view name, unsigned n);

// Writes `bytes` into `folder` (created when missing) under `name`, or under the first
// numbered name that is free, and returns the path written. Never replaces or follows
// anything already there, even an entry that appears during the save: the bytes go to a
// temporary file in the folder, which is then hard-linked to the free name (a link fails
// rather than replace) and removed. A failure leaves no file behind and reads
// "Couldn't save {path}: {error}".
Result<std::filesystem::path> save_download_file(const std::filesystem::path& folder,
                                                 std::string_view name, std::string_view bytes);

} // namespace orvane
