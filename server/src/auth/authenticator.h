#pragma once

#include "core/clock.h"
#include "core/outcome.h"
#include "http/http_types.h"

#include <chrono>
#include <string>
#include <string_view>

namespace orvane::server {

class SessionStore;
class TokenSigner;
class UserStore;

// The signed-in user behind a request, as the database knows them now (a role change
// applies at once, not at the next token).
struct SessionUser {
    std::string id;
    std::string company_id;
    std::string role;
    std::string token_id;
    std::chrono::system_clock::time_point token_expires_at;
};

// Resolves the bearer token of a request or the `token` of the live connection.
class Authenticator {
  public:
    Authenticator(const TokenSigner& signer, SessionStore& sessions, UserStore& users,
                  const Clock& clock);

    // The user behind `Authorization: Bearer <token>`. A missing, malformed, badly signed,
    // expired or revoked token, or one whose user no longer exists, is refused with 401.
    Outcome<SessionUser> current_user(const http::fields& headers) const;

    // The same check for a bare token.
    Outcome<SessionUser> user_for_token(std::string_view token) const;

  private:
    const TokenSigner& m_signer;
    SessionStore& m_sessions;
    UserStore& m_users;
    const Clock& m_clock;
};

// The text of every 401.
inline constexpr const char* k_session_refused = "Your session has ended. Please sign in again.";

} // namespace orvane::server
