#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::server {

// Times travel as ISO 8601 UTC texts with milliseconds: 2026-03-01T00:00:00.000Z.
std::string to_iso8601(std::chrono::system_clock::time_point time);

// Reads the texts to_iso8601 writes, and the same without fraction; nothing otherwise, for a
// day the calendar lacks (2026-02-30) and for a time the clock cannot hold (after 2262-04-11).
std::optional<std::chrono::system_clock::time_point> parse_iso8601(std::string_view text);

} // namespace orvane::server
