/*
 * Wires the routes of each area into the one router, handing every area just the parts of Services
 * it works with. The braced lists are matched by position, so their order must follow what each
 * area declares.
 */
#include "app/route_table.h"

#include "analytics/analytics_routes.h"
#include "auth/auth_routes.h"
#include "chat/chat_routes.h"
#include "company/company_routes.h"
#include "files/file_routes.h"
#include "monitor/monitor_routes.h"
#include "profile/profile_routes.h"
#include "projects/projects_routes.h"
#include "scrum/scrum_routes.h"

namespace orvane::server {

// The callback below keeps a reference to services, not a copy, so services must stay in place for
// as long as the router is used. App::Parts holds both.
void add_all_routes(Router& router, Services& services, SignIn& sign_in) {
    // Read at each call: the address is known only once the port is bound.
    FileUrl file_url = [&services](std::string_view name) { return services.file_url(name); };
    // SignIn is passed on its own because Services has no field for it.
    add_auth_routes(router, services.auth, sign_in);
    add_profile_routes(router, services.auth, {services.users, services.files, file_url});
    add_analytics_routes(router, services.auth, services.analytics, services.clock);
    add_file_routes(router, services.files);
    add_monitor_routes(router, services.auth,
                       {services.monitor, services.users, services.companies, services.clock});
    chat::add_chat_routes(
        router, services.auth,
        {services.chat, services.files, services.events, services.clock, file_url});
    // The invitation lifetime is turned from days into hours here: 7 days give 24 * 7 = 168 hours.
    company::add_company_routes(router, services.auth,
                                {services.company_admin, services.live, services.mailer,
                                 services.removals, services.clock,
                                 std::chrono::hours(24 * services.options.invite_days)});
    scrum::add_scrum_routes(router, services.auth,
                            {services.scrum, services.users, services.clock, file_url});
    projects::add_projects_routes(router, services.auth, {services.projects, services.users});
}

} // namespace orvane::server
