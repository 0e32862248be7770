/*
 * Turns a bare token into the user it stands for: first the signature and expiry, which need no
 * user lookup, then one lookup by user and token id, then the joining date. A token that fails any
 * of these gets the same 401.
 */
#include "auth/token_authenticator.h"

#include "auth/token_signer.h"
#include "core/iso_time.h"
#include "storage/user_store.h"

namespace orvane::server {

namespace {

// Someone removed and invited back starts a new membership: tokens of the old one stay
// refused. Tokens carry whole seconds.
bool issued_before_joining(const TokenClaims& claims, const UserRow& user) {
    const auto joined = parse_iso8601(user.created_at);
    // Rounding down matters within the second: someone who joined at 12:00:05.7 and got a token at
    // once has issued_at 12:00:05, which would otherwise count as earlier.
    return joined && claims.issued_at < std::chrono::floor<std::chrono::seconds>(*joined);
}

} // namespace

TokenAuthenticator::TokenAuthenticator(const TokenSigner& signer, UserStore& users,
                                       const Clock& clock)
    : m_signer(signer), m_users(users), m_clock(clock) {}

Outcome<SessionUser> TokenAuthenticator::user_for_token(std::string_view token) const {
    const auto claims = m_signer.verify(token);
    if (!claims || m_clock.now() >= claims->expires_at)
        return refuse(401, k_session_refused);
    ORVANE_TRY(user, m_users.find_signed_in(claims->user_id, claims->token_id));
    if (!*user || issued_before_joining(*claims, **user))
        return refuse(401, k_session_refused);
    return SessionUser{(*user)->id, (*user)->company_id, (*user)->role, claims->token_id,
                       claims->expires_at};
}

} // namespace orvane::server
