#pragma once

#include "platform/platform.h"

#include <cstdint>

namespace orvane {

// Sends `unread` to the bubble, then the panel, then sets the tray tooltip and the
// application badge. A missing window ends the command after the events already sent.
Result<void> set_unread(Platform& platform, std::uint32_t count);

} // namespace orvane
