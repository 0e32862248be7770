#pragma once

#include "http/authenticator.h"
#include "http/router.h"
#include "profile/profile_service.h"

namespace orvane::server {

// The signed-in user's own record (GET /auth/me) and settings: photo (POST and DELETE
// /auth/me/avatar), message sound (PUT /auth/me/chat-sound) and completed tours
// (POST /auth/me/tours/{id}/complete).
void add_profile_routes(Router& router, const Authenticator& auth, ProfileContext context);

} // namespace orvane::server
