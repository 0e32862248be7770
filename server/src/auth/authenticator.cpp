/*
 * Turns a bearer token into the user it belongs to. The signature and expiry are checked first, as
 * they need no storage; then come the revocation list and the user record.
 */
#include "auth/authenticator.h"

#include "auth/token_signer.h"
#include "storage/session_store.h"
#include "storage/user_store.h"

namespace orvane::server {

Authenticator::Authenticator(const TokenSigner& signer, SessionStore& sessions, UserStore& users,
                             const Clock& clock)
    : m_signer(signer), m_sessions(sessions), m_users(users), m_clock(clock) {}

// The scheme is matched exactly, including case and the single space, and at least one character
// must follow it.
Outcome<SessionUser> Authenticator::current_user(const http::fields& headers) const {
    const auto header = headers.find(http::field::authorization);
    if (header == headers.end())
        return refuse(401, k_session_refused);
    const std::string_view value = header->value();
    constexpr std::string_view scheme = "Bearer ";
    if (value.size() <= scheme.size() || !value.starts_with(scheme))
        return refuse(401, k_session_refused);
    return user_for_token(value.substr(scheme.size()));
}

Outcome<SessionUser> Authenticator::user_for_token(std::string_view token) const {
    const auto claims = m_signer.verify(token);
    // A token is already refused at the very instant it expires.
    if (!claims || m_clock.now() >= claims->expires_at)
        return refuse(401, k_session_refused);
    // A storage failure is returned as its own refusal, not as a 401, so it does not look like an
    // ended session.
    auto revoked = m_sessions.is_revoked(claims->token_id);
    if (!revoked)
        return revoked.refusal();
    if (*revoked)
        return refuse(401, k_session_refused);
    auto user = m_users.find(claims->user_id);
    if (!user)
        return user.refusal();
    if (!*user)
        return refuse(401, k_session_refused);
    // Role and company come from the stored user, not the token, so changes to them apply from the
    // next request.
    return SessionUser{(*user)->id, (*user)->company_id, (*user)->role, claims->token_id,
                       claims->expires_at};
}

} // namespace orvane::server
