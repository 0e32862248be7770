/*
 * Binds the /api/company addresses to CompanyService. Each route goes through the same path: the
 * sign-in wrapper, the administrator check, a reader from company_requests where there is a body,
 * the service method, and then a function that turns its result into JSON. One service object is
 * shared by all routes.
 */
#include "company/company_routes.h"

#include "company/company_json.h"
#include "core/roles.h"
#include "http/outcome_replies.h"
#include "http/signed_in_route.h"

#include <memory>

namespace orvane::server::company {

namespace {

using Service = std::shared_ptr<CompanyService>;

// Runs `handler(service, actor, route)` for an administrator of their company; others are
// refused before anything is read.
template <typename Handler>
RouteHandler for_admin(const Authenticator& auth, const Service& service, Handler handler) {
    // The lambda holds its own copy of the shared pointer, so the service lives as long as a route
    // that uses it, well after add_company_routes has returned.
    return signed_in(auth, [service, handler](const SessionUser& actor, const RouteRequest& route) {
        // The actor's own company stands on both sides because these routes never name another
        // one; the service then works from actor.company_id.
        if (!administers_company(actor.role, actor.company_id, actor.company_id))
            return refusal_reply(http::status::forbidden,
                                 "Only company administrators can do that.");
        return handler(*service, actor, route);
    });
}

} // namespace

void add_company_routes(Router& router, const Authenticator& auth, CompanyContext context) {
    using http::verb;
    using nlohmann::json;
    auto service = std::make_shared<CompanyService>(context);
    // Registering through this helper is what puts the administrator check in front of a route.
    // One added straight to the router would skip it, and CompanyService relies on its caller
    // having checked.
    const auto add = [&](verb method, const char* pattern, auto handler) {
        router.add(method, pattern, for_admin(auth, service, handler));
    };
    // Shared by the GET and the PUT below, so saving answers the same shape as loading and a page
    // can replace what it shows with the reply.
    const auto module_access = [](const ModuleAccess& answer) {
        return module_access_json(answer.modules, answer.access);
    };

    add(verb::get, "/api/company/members",
        [](CompanyService& company, const SessionUser& actor, const RouteRequest&) {
            return list_reply(company.members(actor), member_json);
        });
    add(verb::patch, "/api/company/members/{id}/role",
        [](CompanyService& company, const SessionUser& actor, const RouteRequest& route) {
            // A refusal from read_role is answered without calling the service, so `role` is an
            // assignable one by the time change_role sees it.
            return with_body(route, read_role, [&](const std::string& role) {
                return outcome_reply(company.change_role(actor, route.param("id"), role),
                                     member_json);
            });
        });
    add(verb::post, "/api/company/members/{id}/remove",
        [](CompanyService& company, const SessionUser& actor, const RouteRequest& route) {
            return with_body(route, read_removal_time,
                             [&](const std::optional<TimePoint>& scheduled_for) {
                                 return outcome_reply(
                                     company.remove(actor, route.param("id"), scheduled_for),
                                     [](const Removal& removal) {
                                         // An empty `scheduled` means the member was removed now,
                                         // and there is no row left to show. Otherwise `removed`
                                         // is false and the member is sent along with the new
                                         // scheduledRemovalAt.
                                         if (!removal.scheduled)
                                             return json{{"removed", true}};
                                         return json{{"removed", false},
                                                     {"member", member_json(*removal.scheduled)}};
                                     });
                             });
        });
    add(verb::post, "/api/company/members/{id}/cancel-removal",
        [](CompanyService& company, const SessionUser& actor, const RouteRequest& route) {
            return outcome_reply(company.cancel_removal(actor, route.param("id")), member_json);
        });
    add(verb::get, "/api/company/invites",
        [](CompanyService& company, const SessionUser& actor, const RouteRequest&) {
            return outcome_reply(company.invites(actor), [](const InviteListing& listing) {
                json list = json::array();
                // Every invite is judged against the one time taken with the listing, so two with
                // the same expiry can't differ in `expired`.
                for (const InviteRow& invite : listing.invites)
                    list.push_back(invite_json(invite, listing.now));
                return list;
            });
        });
    add(verb::post, "/api/company/invites",
        [](CompanyService& company, const SessionUser& actor, const RouteRequest& route) {
            return with_body(route, read_new_invite, [&](const NewInvite& invite) {
                // The creation time serves as `now` for the new invite, so it reads as unexpired
                // for any lifetime above zero. The reply is 201 rather than the usual success
                // status.
                return outcome_reply(
                    company.invite(actor, invite),
                    [](const InviteRow& sent) { return invite_json(sent, sent.created_at); },
                    http::status::created);
            });
        });
    add(verb::delete_, "/api/company/invites/{id}",
        [](CompanyService& company, const SessionUser& actor, const RouteRequest& route) {
            // revoke_invite has no value to hand over, hence the function without parameters.
            return outcome_reply(company.revoke_invite(actor, route.param("id")), [] {
                return json{{"revoked", true}};
            });
        });
    add(verb::get, "/api/company/module-access",
        [module_access](CompanyService& company, const SessionUser& actor, const RouteRequest&) {
            return outcome_reply(company.module_access(actor), module_access);
        });
    add(verb::put, "/api/company/module-access",
        [module_access](CompanyService& company, const SessionUser& actor,
                        const RouteRequest& route) {
            // The changes arrive here fully read: one malformed entry has already refused the
            // request, so the service gets the whole list or is not called.
            return with_body(
                route, read_access_changes, [&](const std::vector<AccessChange>& changes) {
                    return outcome_reply(company.save_module_access(actor, changes), module_access);
                });
        });
}

} // namespace orvane::server::company
