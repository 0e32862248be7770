#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orvane::server {

// Random bytes from the operating system's CSPRNG (OpenSSL). Aborts when none can be had:
// there is no safe fallback for ids, codes and secrets.
std::string random_bytes(std::size_t count);

// An opaque id: `prefix` followed by 32 lower-case hex digits (128 random bits).
std::string random_id(std::string_view prefix);

// `digits` decimal digits, each uniform.
std::string random_digits(std::size_t digits);

std::string to_hex(std::string_view bytes);

} // namespace orvane::server
