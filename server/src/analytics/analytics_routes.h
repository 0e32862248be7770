#pragma once

#include "app/services.h"
#include "http/router.h"

namespace orvane::server {

// POST /api/analytics/log and /api/analytics/heartbeat. These never fail the client: a
// report that cannot be kept (no session, bad shape, storage trouble) is answered with
// `stored: false` and status 200.
void add_analytics_routes(Router& router, Services& services);

} // namespace orvane::server
