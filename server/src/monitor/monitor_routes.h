#pragma once

#include "http/authenticator.h"
#include "http/router.h"
#include "monitor/monitor_service.h"

namespace orvane::server {

// GET and PUT /api/monitor/policy, POST /api/monitor/consent and /api/monitor/activity, and
// GET /api/monitor/members/{id}/activity?page=&pageSize= and
// GET /api/monitor/members/{id}/consents for administrators.
void add_monitor_routes(Router& router, const Authenticator& auth, MonitorContext context);

} // namespace orvane::server
