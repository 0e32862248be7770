#pragma once

#include <cstdint>
#include <string>

namespace orvane {

// The tray tooltip for an unread total: the bare product name at 0, otherwise
// "Orvane Chat — 1 unread message" / "Orvane Chat — {count} unread messages".
std::string unread_tooltip(std::uint32_t count);

} // namespace orvane
