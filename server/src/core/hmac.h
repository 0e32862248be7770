#pragma once

#include <string>
#include <string_view>

namespace orvane::server {

// HMAC-SHA256 of `message` under `key` (OpenSSL), as raw bytes.
std::string hmac_sha256(std::string_view key, std::string_view message);

} // namespace orvane::server
