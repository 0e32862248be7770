#pragma once

#include "http/authenticator.h"
#include "http/router.h"
#include "scrum/scrum_service.h"

namespace orvane::server::scrum {

// Boards, sprints and items under /api/scrum for the signed-in user's company, and the
// Projects connection of a board.
void add_scrum_routes(Router& router, const Authenticator& auth, ScrumContext context);

} // namespace orvane::server::scrum
