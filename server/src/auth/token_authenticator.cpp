#include "auth/token_authenticator.h"

#include "auth/token_signer.h"
#include "storage/session_store.h"
#include "storage/user_store.h"

namespace orvane::server {

TokenAuthenticator::TokenAuthenticator(const TokenSigner& signer, SessionStore& sessions,
                                       UserStore& users, const Clock& clock)
    : m_signer(signer), m_sessions(sessions), m_users(users), m_clock(clock) {}

Outcome<SessionUser> TokenAuthenticator::user_for_token(std::string_view token) const {
    const auto claims = m_signer.verify(token);
    if (!claims || m_clock.now() >= claims->expires_at)
        return refuse(401, k_session_refused);
    ORVANE_TRY(revoked, m_sessions.is_revoked(claims->token_id));
    if (*revoked)
        return refuse(401, k_session_refused);
    ORVANE_TRY(user, m_users.find(claims->user_id));
    if (!*user)
        return refuse(401, k_session_refused);
    return SessionUser{(*user)->id, (*user)->company_id, (*user)->role, claims->token_id,
                       claims->expires_at};
}

} // namespace orvane::server
