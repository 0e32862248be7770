/*
 * Translates the sign-in routes between HTTP and SignIn, which makes the decisions. Requesting and
 * verifying a code work without a session and read a JSON body; refresh and logout are wrapped in
 * `signed_in`, which supplies the session's user. Refusals from SignIn are passed on as replies.
 */
#include "auth/auth_routes.h"

#include "http/replies.h"
#include "http/signed_in_route.h"

namespace orvane::server {

namespace {

// A missing member and one that is not a string both give empty text, so `{"email": 5}` reaches
// SignIn as an empty email instead of throwing.
std::string text_member(const nlohmann::json& body, const char* name) {
    const auto found = body.find(name);
    return found != body.end() && found->is_string() ? found->get<std::string>() : std::string();
}

Response request_code(const RouteRequest& route, SignIn& sign_in) {
    auto body = parse_json_object(route.request);
    if (!body)
        return refusal_reply(body.error());
    auto sent = sign_in.request_code(text_member(*body, "email"), route.peer);
    if (!sent)
        return refusal_reply(sent.error());
    return auth_reply({{"ok", true}});
}

Response verify_code(const RouteRequest& route, SignIn& sign_in) {
    auto body = parse_json_object(route.request);
    if (!body)
        return refusal_reply(body.error());
    auto token = sign_in.verify(text_member(*body, "email"), text_member(*body, "otp"), route.peer);
    if (!token)
        return refusal_reply(token.error());
    return auth_reply({{"token", *token}});
}

} // namespace

// The handlers hold `sign_in` by reference, so it must outlive the router.
void add_auth_routes(Router& router, const Authenticator& auth, SignIn& sign_in) {
    using http::verb;
    router.add(verb::post, "/auth/otp/request",
               [&sign_in](const RouteRequest& route) { return request_code(route, sign_in); });
    router.add(verb::post, "/auth/otp/verify",
               [&sign_in](const RouteRequest& route) { return verify_code(route, sign_in); });
    // Issues a further token for the same user; nothing here revokes the one the request came
    // with.
    router.add(verb::post, "/auth/refresh",
               signed_in(auth, [&sign_in](const SessionUser& user, const RouteRequest&) {
                   return auth_reply({{"token", sign_in.issue_token(user.id)}});
               }));
    router.add(verb::post, "/auth/logout",
               signed_in(auth, [&sign_in](const SessionUser& user, const RouteRequest&) {
                   // Takes the whole session user, since that carries the token's id and expiry as
                   // well as the user's id.
                   auto signed_out = sign_in.sign_out(user);
                   if (!signed_out)
                       return refusal_reply(signed_out.error());
                   return auth_reply({{"ok", true}});
               }));
}

} // namespace orvane::server
