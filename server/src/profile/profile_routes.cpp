/*
 * Connects the `/auth/me` endpoints to one shared `ProfileService`. Each handler is wrapped by
 * `signed_in`, which supplies the user, and those that take a body have it read before the service
 * is called. The service's outcome then goes to `auth_outcome_reply` together with a callback that
 * builds the JSON for success.
 */
#include "profile/profile_routes.h"

#include "http/outcome_replies.h"
#include "http/signed_in_route.h"
#include "http/upload_form.h"
#include "profile/user_json.h"

#include <memory>

namespace orvane::server {

namespace {

using Profiles = std::shared_ptr<ProfileService>;

// Reads the photo under its own size limit and stores it through the service. The reply carries
// the address that `file_url` makes from the stored value, not that value itself.
Response upload_avatar(ProfileService& profiles, const FileUrl& file_url, const SessionUser& user,
                       const RouteRequest& route) {
    auto form = take_upload(route, k_largest_photo);
    if (!form) {
        // Only the size refusal is reworded to speak of photos; other upload errors keep their own
        // status and text.
        if (form.error().status == 413)
            return refusal_reply(http::status::payload_too_large, "Photos can be up to 5 MB.");
        return refusal_reply(form.error());
    }
    return auth_outcome_reply(profiles.upload_avatar(user, *form), [&](const std::string& stored) {
        return nlohmann::json{{"avatarUrl", file_url(stored)}};
    });
}

} // namespace

void add_profile_routes(Router& router, const Authenticator& auth, ProfileContext context) {
    using http::verb;
    // Copied before `context` is moved into the service, because the member may be empty
    // afterwards.
    const FileUrl file_url = context.file_url;
    // Each handler captures its own copy of this pointer, so the service outlives this function
    // for as long as a route uses it.
    auto profiles = std::make_shared<ProfileService>(std::move(context));
    router.add(verb::get, "/auth/me",
               signed_in(auth, [profiles, file_url](const SessionUser& user, const RouteRequest&) {
                   // The inner callback captures by reference, so it has to be called before the
                   // handler returns.
                   return auth_outcome_reply(profiles->me(user), [&](const UserProfile& profile) {
                       return user_record_json(profile, file_url);
                   });
               }));
    router.add(verb::post, "/auth/me/avatar",
               signed_in(auth,
                         [profiles, file_url](const SessionUser& user, const RouteRequest& route) {
                             return upload_avatar(*profiles, file_url, user, route);
                         }),
               BodyKind::Upload, Work::Heavy);
    router.add(verb::delete_, "/auth/me/avatar",
               signed_in(auth, [profiles](const SessionUser& user, const RouteRequest&) {
                   return auth_outcome_reply(profiles->remove_avatar(user), [] {
                       // The member is sent as null rather than left out, so the reply has the
                       // same shape as the one after an upload.
                       return nlohmann::json{{"avatarUrl", nullptr}};
                   });
               }));
    router.add(verb::put, "/auth/me/name",
               signed_in(auth, [profiles](const SessionUser& user, const RouteRequest& route) {
                   // The inner function gets the name as `read_full_name` returned it, and the
                   // reply repeats that value, so the client sees the stored form rather than its
                   // raw input.
                   return with_body(route, read_full_name, [&](const std::string& name) {
                       return auth_outcome_reply(profiles->save_name(user, name), [&] {
                           return nlohmann::json{{"fullName", name}};
                       });
                   });
               }));
    router.add(verb::put, "/auth/me/chat-sound",
               signed_in(auth, [profiles](const SessionUser& user, const RouteRequest& route) {
                   return with_body(route, read_chat_sound, [&](const ChatSound& chat_sound) {
                       // Sound and volume are saved in one call and answered from the checked
                       // body, without reading the profile again.
                       return auth_outcome_reply(profiles->save_chat_sound(user, chat_sound), [&] {
                           return nlohmann::json{{"chatSound", chat_sound.sound},
                                                 {"chatSoundVolume", chat_sound.volume}};
                       });
                   });
               }));
    router.add(verb::post, "/auth/me/tours/{id}/complete",
               signed_in(auth, [profiles](const SessionUser& user, const RouteRequest& route) {
                   // The name given to `param` must match the `{id}` in the path above. The reply
                   // holds the whole list the service returns, not just the tour completed now.
                   return auth_outcome_reply(profiles->complete_tour(user, route.param("id")),
                                             [](const std::vector<std::string>& seen) {
                                                 return nlohmann::json{{"toursSeen", seen}};
                                             });
               }));
}

} // namespace orvane::server
