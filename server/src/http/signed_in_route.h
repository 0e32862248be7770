#pragma once

#include "http/authenticator.h"
#include "http/replies.h"
#include "http/router.h"

namespace orvane::server {

// A route for signed-in users: finds the actor first and runs `handler(user, route)`;
// anyone else gets the 401. `auth` must outlive the router.
template <typename Handler> RouteHandler signed_in(const Authenticator& auth, Handler handler) {
    return [&auth, handler](const RouteRequest& route) -> Response {
        auto user = auth.current_user(route.request);
        if (!user)
            return refusal_reply(user.error());
        return handler(*user, route);
    };
}

} // namespace orvane::server
