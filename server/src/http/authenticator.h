#pragma once

#include "core/outcome.h"
#include "http/http_types.h"

#include <chrono>
#include <string>
#include <string_view>

namespace orvane::server {

// The signed-in user behind a request, as the database knows them now (a role change
// applies at once, not at the next token).
struct SessionUser {
    std::string id;
    std::string company_id;
    std::string role;
    std::string token_id;
    std::chrono::system_clock::time_point token_expires_at;
};

// Who is signed in: every route finds its actor through this.
class Authenticator {
  public:
    virtual ~Authenticator() = default;

    // The user behind `Authorization: Bearer <token>`. A missing, malformed, badly signed,
    // expired or revoked token, or one whose user no longer exists, is refused with 401.
    Outcome<SessionUser> current_user(const http::fields& headers) const;

    // The same check for a bare token, such as the live connection's.
    virtual Outcome<SessionUser> user_for_token(std::string_view token) const = 0;
};

// The text of every 401.
inline constexpr const char* k_session_refused = "Your session has ended. Please sign in again.";

} // namespace orvane::server
