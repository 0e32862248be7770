#include "profile/profile_routes.h"

#include "http/replies.h"
#include "http/signed_in_route.h"
#include "http/upload_form.h"

#include <memory>

namespace orvane::server {

namespace {

using Profiles = std::shared_ptr<ProfileService>;

Response profile_reply(const Outcome<nlohmann::json>& outcome) {
    if (!outcome)
        return refusal_reply(outcome.error());
    return auth_reply(*outcome);
}

Response upload_avatar(ProfileService& profiles, const SessionUser& user,
                       const RouteRequest& route) {
    auto form = take_upload(route, k_largest_photo);
    if (!form) {
        if (form.error().status == 413)
            return refusal_reply(http::status::payload_too_large, "Photos can be up to 5 MB.");
        return refusal_reply(form.error());
    }
    return profile_reply(profiles.upload_avatar(user, *form));
}

Response save_chat_sound(ProfileService& profiles, const SessionUser& user,
                         const RouteRequest& route) {
    auto body = parse_json_object(route.request);
    if (!body)
        return refusal_reply(body.error());
    return profile_reply(profiles.save_chat_sound(user, *body));
}

Response save_name(ProfileService& profiles, const SessionUser& user, const RouteRequest& route) {
    auto body = parse_json_object(route.request);
    if (!body)
        return refusal_reply(body.error());
    return profile_reply(profiles.save_name(user, *body));
}

} // namespace

void add_profile_routes(Router& router, const Authenticator& auth, ProfileContext context) {
    using http::verb;
    auto profiles = std::make_shared<ProfileService>(std::move(context));
    router.add(verb::get, "/auth/me",
               signed_in(auth, [profiles](const SessionUser& user, const RouteRequest&) {
                   return profile_reply(profiles->me(user));
               }));
    router.add(verb::post, "/auth/me/avatar",
               signed_in(auth,
                         [profiles](const SessionUser& user, const RouteRequest& route) {
                             return upload_avatar(*profiles, user, route);
                         }),
               BodyKind::Upload, Work::Heavy);
    router.add(verb::delete_, "/auth/me/avatar",
               signed_in(auth, [profiles](const SessionUser& user, const RouteRequest&) {
                   return profile_reply(profiles->remove_avatar(user));
               }));
    router.add(verb::put, "/auth/me/name",
               signed_in(auth, [profiles](const SessionUser& user, const RouteRequest& route) {
                   return save_name(*profiles, user, route);
               }));
    router.add(verb::put, "/auth/me/chat-sound",
               signed_in(auth, [profiles](const SessionUser& user, const RouteRequest& route) {
                   return save_chat_sound(*profiles, user, route);
               }));
    router.add(verb::post, "/auth/me/tours/{id}/complete",
               signed_in(auth, [profiles](const SessionUser& user, const RouteRequest& route) {
                   return profile_reply(profiles->complete_tour(user, route.param("id")));
               }));
}

} // namespace orvane::server
