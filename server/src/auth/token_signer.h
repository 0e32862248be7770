#pragma once

#include "core/outcome.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::server {

// What a session token says: who, which token, when issued and until when.
struct TokenClaims {
    std::string user_id;
    std::string token_id;
    std::chrono::system_clock::time_point issued_at;
    std::chrono::system_clock::time_point expires_at;
};

// JSON Web Tokens signed with HMAC-SHA256 (`alg` HS256) under the server's secret.
class TokenSigner {
  public:
    explicit TokenSigner(std::string secret) : m_secret(std::move(secret)) {}

    // A token with `sub`, `jti`, `iat` and `exp` (seconds since the epoch).
    std::string sign(const TokenClaims& claims) const;

    // The claims of a well-formed token with a valid signature and `alg` HS256; nothing
    // otherwise. Expiry is the caller's decision.
    std::optional<TokenClaims> verify(std::string_view token) const;

  private:
    std::string m_secret;
};

} // namespace orvane::server
