#pragma once

#include "company/company_service.h"
#include "http/authenticator.h"
#include "http/router.h"

namespace orvane::server::company {

// The company administration API under /api/company, for the company's Company Admins and
// Super Admins. What `context` refers to and `auth` must outlive the router.
void add_company_routes(Router& router, const Authenticator& auth, CompanyContext context);

} // namespace orvane::server::company
