#pragma once

#include "app/services.h"
#include "auth/sign_in.h"
#include "http/router.h"

namespace orvane::server {

// /auth/otp/request, /auth/otp/verify, /auth/refresh, /auth/logout and GET /auth/me.
void add_auth_routes(Router& router, Services& services, SignIn& sign_in);

} // namespace orvane::server
