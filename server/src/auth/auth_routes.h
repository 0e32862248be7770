#pragma once

#include "auth/sign_in.h"
#include "http/authenticator.h"
#include "http/router.h"

namespace orvane::server {

// /auth/otp/request, /auth/otp/verify, /auth/refresh and /auth/logout.
void add_auth_routes(Router& router, const Authenticator& auth, SignIn& sign_in);

} // namespace orvane::server
