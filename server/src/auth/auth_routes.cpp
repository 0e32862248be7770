#include "auth/auth_routes.h"

#include "http/replies.h"
#include "profile/user_json.h"

namespace orvane::server {

namespace {

std::string text_member(const nlohmann::json& body, const char* name) {
    const auto found = body.find(name);
    return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

Response request_code(const RouteRequest& route, SignIn& sign_in) {
    auto body = parse_json_object(route.request);
    if (!body)
        return refusal_reply(body.refusal());
    auto sent = sign_in.request_code(text_member(*body, "email"), route.peer);
    if (!sent)
        return refusal_reply(sent.refusal());
    return auth_reply({{"ok", true}});
}

Response verify_code(const RouteRequest& route, SignIn& sign_in) {
    auto body = parse_json_object(route.request);
    if (!body)
        return refusal_reply(body.refusal());
    auto token = sign_in.verify(text_member(*body, "email"), text_member(*body, "otp"), route.peer);
    if (!token)
        return refusal_reply(token.refusal());
    return auth_reply({{"token", *token}});
}

Response refresh(const RouteRequest& route, Services& services, SignIn& sign_in) {
    auto user = services.auth.current_user(route.request);
    if (!user)
        return refusal_reply(user.refusal());
    return auth_reply({{"token", sign_in.issue_token(user->id)}});
}

Response logout(const RouteRequest& route, Services& services) {
    auto user = services.auth.current_user(route.request);
    if (!user)
        return refusal_reply(user.refusal());
    auto revoked = services.sessions.revoke_token(user->token_id, user->token_expires_at);
    if (!revoked)
        return refusal_reply(revoked.refusal());
    // Its live connections close now rather than at the token's expiry.
    services.live.end_token(user->token_id);
    return auth_reply({{"ok", true}});
}

Response me(const RouteRequest& route, Services& services) {
    auto user = services.auth.current_user(route.request);
    if (!user)
        return refusal_reply(user.refusal());
    auto profile = services.users.profile(user->id);
    if (!profile)
        return refusal_reply(profile.refusal());
    return auth_reply(user_record_json(*profile, services));
}

} // namespace

void add_auth_routes(Router& router, Services& services, SignIn& sign_in) {
    using http::verb;
    router.add(verb::post, "/auth/otp/request",
               [&sign_in](const RouteRequest& route) { return request_code(route, sign_in); });
    router.add(verb::post, "/auth/otp/verify",
               [&sign_in](const RouteRequest& route) { return verify_code(route, sign_in); });
    router.add(verb::post, "/auth/refresh", [&services, &sign_in](const RouteRequest& route) {
        return refresh(route, services, sign_in);
    });
    router.add(verb::post, "/auth/logout",
               [&services](const RouteRequest& route) { return logout(route, services); });
    router.add(verb::get, "/auth/me",
               [&services](const RouteRequest& route) { return me(route, services); });
}

} // namespace orvane::server
