#pragma once

#include "http/authenticator.h"
#include "http/router.h"
#include "projects/projects_service.h"

namespace orvane::server::projects {

// The Projects application's own surface under /api/projects, for people with the Projects
// module: spaces, projects and project tasks.
void add_projects_routes(Router& router, const Authenticator& auth, ProjectsContext context);

} // namespace orvane::server::projects
