#pragma once

#include "core/outcome.h"

#include <filesystem>
#include <string>

namespace orvane::server {

// The token signing secret: read from `file`, or made from 32 random bytes and written there
// (mode 0600) on first start. A file readable by others is narrowed to 0600. The secret is
// never logged.
Outcome<std::string> load_or_create_secret(const std::filesystem::path& file);

} // namespace orvane::server
