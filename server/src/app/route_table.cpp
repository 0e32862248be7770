#include "app/route_table.h"

#include "analytics/analytics_routes.h"
#include "auth/auth_routes.h"
#include "chat/chat_routes.h"
#include "files/file_routes.h"
#include "profile/profile_routes.h"

namespace orvane::server {

void add_all_routes(Router& router, Services& services, SignIn& sign_in) {
    add_auth_routes(router, services, sign_in);
    add_profile_routes(router, services);
    add_analytics_routes(router, services);
    add_file_routes(router, services);
    chat::add_chat_routes(router, services, services.chat);
}

} // namespace orvane::server
