#pragma once

#include "core/clock.h"
#include "http/authenticator.h"
#include "http/router.h"
#include "storage/file_store.h"
#include "storage/scrum_store.h"
#include "storage/user_store.h"

namespace orvane::server::scrum {

// What the scrum routes work with.
struct ScrumContext {
    ScrumStore& store;
    UserStore& users;
    const Clock& clock;
    FileUrl file_url;
};

// Boards, sprints and items under /api/scrum for the signed-in user's company, and the
// Projects connection of a board.
void add_scrum_routes(Router& router, const Authenticator& auth, ScrumContext context);

} // namespace orvane::server::scrum
