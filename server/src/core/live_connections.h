#pragma once

#include <string_view>

namespace orvane::server {

// Ends live connections once what let them open no longer holds. A connection that is ended
// receives nothing more; its client reconnects and is refused or let in afresh.
class LiveConnections {
  public:
    virtual ~LiveConnections() = default;

    // Every open connection signed in with the token (it was revoked).
    virtual void end_token(std::string_view token_id) = 0;

    // Every open connection of the user (they lost chat or left the company).
    virtual void end_user(std::string_view user_id) = 0;
};

} // namespace orvane::server
