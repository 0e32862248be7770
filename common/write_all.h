#pragma once

#include "common/result.h"

#include <string_view>
#include <system_error>

namespace orvane::common {

// Writes every byte to `fd`, going on after short writes and interruptions; the error is
// the first the system reported.
Result<void, std::error_code> write_all(int fd, std::string_view bytes);

} // namespace orvane::common
