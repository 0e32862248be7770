#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane::server {

// Base64url without padding (RFC 4648 §5), as JSON Web Tokens use it. Built on OpenSSL's
// base64 codec.
std::string base64url_encode(std::string_view bytes);
// Accepts input with or without padding; nothing for anything not base64url.
std::optional<std::string> base64url_decode(std::string_view text);

} // namespace orvane::server
