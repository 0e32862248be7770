/*
 * Takes the token out of a request's Authorization header and leaves its checking to
 * user_for_token, which a derived class supplies.
 */
#include "http/authenticator.h"

namespace orvane::server {

Outcome<SessionUser> Authenticator::current_user(const http::fields& headers) const {
    const auto header = headers.find(http::field::authorization);
    if (header == headers.end())
        return refuse(401, k_session_refused);
    const std::string_view value = header->value();
    constexpr std::string_view k_scheme = "Bearer ";
    // `<=` also refuses a bare scheme with no token after it.
    if (value.size() <= k_scheme.size() || !value.starts_with(k_scheme))
        return refuse(401, k_session_refused);
    return user_for_token(value.substr(k_scheme.size()));
}

} // namespace orvane::server
