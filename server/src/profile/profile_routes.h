#pragma once

#include "app/services.h"
#include "http/router.h"

namespace orvane::server {

// The signed-in user's own settings: photo (POST and DELETE /auth/me/avatar), message sound
// (PUT /auth/me/chat-sound) and completed tours (POST /auth/me/tours/{id}/complete).
void add_profile_routes(Router& router, Services& services);

} // namespace orvane::server
