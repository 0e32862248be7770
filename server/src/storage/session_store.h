#pragma once

#include "core/outcome.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::server {

// A sign-in code as stored: only its keyed hash, never the digits.
struct StoredCode {
    std::string code_hash;
    std::chrono::system_clock::time_point expires_at;
    int attempts = 0;
};

// One-time codes and revoked tokens.
class SessionStore {
  public:
    virtual ~SessionStore() = default;

    // Replaces any earlier code of the address, with its attempts reset.
    virtual Outcome<void> save_code(std::string_view email, const StoredCode& code) = 0;
    // Counts one attempt against the address's code and gives it with the new count; none
    // when the address has no code.
    virtual Outcome<std::optional<StoredCode>> take_attempt(std::string_view email) = 0;
    virtual Outcome<void> delete_code(std::string_view email) = 0;

    // Revoked tokens are kept until they would have expired anyway.
    virtual Outcome<void> revoke_token(std::string_view token_id,
                                       std::chrono::system_clock::time_point expires_at) = 0;
    // Drops codes and revocations past their expiry.
    virtual Outcome<void> purge_expired(std::chrono::system_clock::time_point now) = 0;
};

} // namespace orvane::server
