#pragma once

#include "core/clock.h"
#include "http/authenticator.h"

namespace orvane::server {

class TokenSigner;
class UserStore;

// Checks our signed tokens against the revocations and the users stored now.
class TokenAuthenticator final : public Authenticator {
  public:
    TokenAuthenticator(const TokenSigner& signer, UserStore& users, const Clock& clock);

    Outcome<SessionUser> user_for_token(std::string_view token) const override;

  private:
    const TokenSigner& m_signer;
    UserStore& m_users;
    const Clock& m_clock;
};

} // namespace orvane::server
