#pragma once

#include "auth/rate_limiter.h"
#include "auth/unsent_codes.h"
#include "core/clock.h"
#include "core/live_connections.h"
#include "core/outcome.h"
#include "http/authenticator.h"

#include <optional>
#include <string>
#include <string_view>

namespace orvane::server {

class InviteStore;
class Mailer;
class SessionStore;
class TokenSigner;
class UserStore;

// Sign-in with one-time codes and the tokens that follow. `client` is the caller's network
// address: a code is good only for the client that asked for it, and requests are limited
// per client and per address and client, so no client can lock another out of an address.
// An address with a valid invitation signs in like a member and joins the inviting company
// on its first sign-in.
class SignIn {
  public:
    SignIn(UserStore& users, SessionStore& sessions, InviteStore& invites, LiveConnections& live,
           Mailer& mailer, const TokenSigner& signer, std::string code_key, const Clock& clock);

    // Mails a fresh code when the address belongs to someone. An unknown address gets the
    // same answer and a code that is never sent nor stored, so replies tell nothing about who
    // exists.
    Outcome<void> request_code(std::string_view email, std::string_view client);

    // A session token for a correct, unexpired code asked for by the same client; the code is
    // used up in the same step, so parallel attempts sign in once.
    Outcome<std::string> verify(std::string_view email, std::string_view code,
                                std::string_view client);

    // A new token for the same user; the old one stays valid until it expires.
    std::string issue_token(std::string_view user_id);

    // Revokes the user's token; its live connections close now rather than at its expiry.
    Outcome<void> sign_out(const SessionUser& user);

  private:
    std::string code_hash(std::string_view email, std::string_view code) const;

    // The id of the member behind the address, joining them by invitation when they have one.
    Outcome<std::optional<std::string>> member_id(std::string_view email);

    UserStore& m_users;
    SessionStore& m_sessions;
    InviteStore& m_invites;
    LiveConnections& m_live;
    Mailer& m_mailer;
    const TokenSigner& m_signer;
    std::string m_code_key;
    const Clock& m_clock;
    RateLimiter m_requests_per_address_and_client;
    RateLimiter m_requests_per_client;
    RateLimiter m_verifications_per_client;
    UnsentCodes m_unsent_codes;
};

inline constexpr int k_code_digits = 6;
inline constexpr int k_code_attempts = 5;
inline constexpr std::chrono::minutes k_code_lifetime{10};
inline constexpr std::chrono::hours k_token_lifetime{24 * 7};

} // namespace orvane::server
