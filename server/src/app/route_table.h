#pragma once

#include "app/services.h"
#include "auth/sign_in.h"
#include "http/router.h"

namespace orvane::server {

// Every route of the service, area by area.
void add_all_routes(Router& router, Services& services, SignIn& sign_in);

} // namespace orvane::server
