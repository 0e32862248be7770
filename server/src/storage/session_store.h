#pragma once

#include "core/outcome.h"

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

namespace orvane::server {

// A sign-in code as stored: only its keyed hash, never the digits.
struct StoredCode {
    std::string code_hash;
    std::chrono::system_clock::time_point expires_at;
};

// What one attempt at a code found. An expired or used-up code is gone after the attempt
// that found it so; an accepted one is gone too, so no other attempt can use it again.
enum class CodeCheck { Missing, Wrong, Expired, UsedUp, Accepted };

// One-time codes and revoked tokens. A code belongs to the address it was mailed to and to
// the requester (network address) that asked for it: only that requester's attempts count
// against it, so nobody else can replace it or use it up.
class SessionStore {
  public:
    virtual ~SessionStore() = default;

    // Replaces any earlier code of the address and requester, with its attempts reset.
    virtual Outcome<void> save_code(std::string_view email, std::string_view requester,
                                    const StoredCode& code) = 0;
    // Counts one attempt against the code and, in the same step, uses it up when `code_hash`
    // is its hash, it is unexpired at `now` and this attempt is at most the `allowed`th.
    virtual Outcome<CodeCheck> use_code(std::string_view email, std::string_view requester,
                                        std::string_view code_hash,
                                        std::chrono::system_clock::time_point now, int allowed) = 0;

    // Revoked tokens are kept until they would have expired anyway.
    virtual Outcome<void> revoke_token(std::string_view token_id,
                                       std::chrono::system_clock::time_point expires_at) = 0;
    // Drops codes and revocations past their expiry; gives how many.
    virtual Outcome<std::size_t> purge_expired(std::chrono::system_clock::time_point now) = 0;
};

} // namespace orvane::server
