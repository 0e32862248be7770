#pragma once

#include "analytics/analytics_service.h"
#include "http/authenticator.h"
#include "http/router.h"

namespace orvane::server {

// POST /api/analytics/log and /api/analytics/heartbeat. These never fail the client: a
// report that cannot be kept (no session, bad shape, storage trouble) is answered with
// `stored: false` and status 200.
void add_analytics_routes(Router& router, const Authenticator& auth, AnalyticsStore& store,
                          const Clock& clock);

} // namespace orvane::server
