#include "company/company_routes.h"

#include "core/roles.h"
#include "http/outcome_replies.h"

#include <memory>

namespace orvane::server::company {

namespace {

using Service = std::shared_ptr<CompanyService>;

// Runs `handler(service, actor, route, body)` for an administrator of their company; others
// are refused before anything is read.
template <typename Handler>
RouteHandler for_admin(const Authenticator& auth, const Service& service, Handler handler) {
    return [&auth, service, handler](const RouteRequest& route) -> Response {
        auto actor = auth.current_user(route.request);
        if (!actor)
            return refusal_reply(actor.error());
        if (!administers_company(actor->role, actor->company_id, actor->company_id))
            return refusal_reply(http::status::forbidden,
                                 "Only company administrators can do that.");
        auto body = parse_json_object(route.request);
        if (!body)
            return refusal_reply(body.error());
        return handler(*service, *actor, route, *body);
    };
}

} // namespace

void add_company_routes(Router& router, const Authenticator& auth, CompanyContext context) {
    using http::verb;
    using nlohmann::json;
    auto service = std::make_shared<CompanyService>(context);
    const auto add = [&](verb method, const char* pattern, auto handler) {
        router.add(method, pattern, for_admin(auth, service, handler));
    };

    add(verb::get, "/api/company/members",
        [](CompanyService& company, const SessionUser& actor, const RouteRequest&, const json&) {
            return outcome_reply(company.members(actor));
        });
    add(verb::patch, "/api/company/members/{id}/role",
        [](CompanyService& company, const SessionUser& actor, const RouteRequest& route,
           const json& body) {
            return outcome_reply(company.change_role(actor, route.param("id"), body));
        });
    add(verb::post, "/api/company/members/{id}/remove",
        [](CompanyService& company, const SessionUser& actor, const RouteRequest& route,
           const json& body) {
            return outcome_reply(company.remove(actor, route.param("id"), body));
        });
    add(verb::post, "/api/company/members/{id}/cancel-removal",
        [](CompanyService& company, const SessionUser& actor, const RouteRequest& route,
           const json&) {
            return outcome_reply(company.cancel_removal(actor, route.param("id")));
        });
    add(verb::get, "/api/company/invites",
        [](CompanyService& company, const SessionUser& actor, const RouteRequest&, const json&) {
            return outcome_reply(company.invites(actor));
        });
    add(verb::post, "/api/company/invites",
        [](CompanyService& company, const SessionUser& actor, const RouteRequest&,
           const json& body) {
            return outcome_reply(company.invite(actor, body), http::status::created);
        });
    add(verb::delete_, "/api/company/invites/{id}",
        [](CompanyService& company, const SessionUser& actor, const RouteRequest& route,
           const json&) { return outcome_reply(company.revoke_invite(actor, route.param("id"))); });
    add(verb::get, "/api/company/module-access",
        [](CompanyService& company, const SessionUser& actor, const RouteRequest&, const json&) {
            return outcome_reply(company.module_access(actor));
        });
    add(verb::put, "/api/company/module-access",
        [](CompanyService& company, const SessionUser& actor, const RouteRequest&,
           const json& body) { return outcome_reply(company.save_module_access(actor, body)); });
}

} // namespace orvane::server::company
