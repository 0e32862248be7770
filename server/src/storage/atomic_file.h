#pragma once

#include "common/atomic_file.h"
#include "core/outcome.h"

#include <filesystem>
#include <string_view>

namespace orvane::server {

using common::Existing;
using common::Saved;

// Saves `bytes` as `path` (mode 0600) as common::write_file_atomically does. Failures are
// logged with their cause and refused with the internal-failure text.
Outcome<Saved> save_file_atomically(const std::filesystem::path& path, std::string_view bytes,
                                    Existing existing);

} // namespace orvane::server
