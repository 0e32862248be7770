#include "profile/profile_routes.h"

#include "chat/upload_form.h"
#include "http/replies.h"
#include "media/image.h"
#include "profile/user_json.h"

namespace orvane::server {

namespace {

constexpr std::size_t k_longest_id = 64;
constexpr std::uint64_t k_largest_photo = 5'242'880;
constexpr int k_avatar_side = 512;

// Sound and tour ids: short words of letters, digits, `-` and `_`.
bool is_plain_id(std::string_view id) {
    return !id.empty() && id.size() <= k_longest_id &&
           id.find_first_not_of(
               "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_") ==
               std::string_view::npos;
}

Response upload_avatar(const RouteRequest& route, Services& services) {
    auto user = services.auth.current_user(route.request);
    if (!user)
        return refusal_reply(user.refusal());
    auto form = chat::read_upload_form(route.request, k_largest_photo);
    if (!form) {
        if (form.refusal().status == 413)
            return refusal_reply(http::status::payload_too_large, "Photos can be up to 5 MB.");
        return refusal_reply(form.refusal());
    }
    // The bytes decide the format, whatever the part claims.
    if (!sniff_image_format(form->bytes))
        return refusal_reply(http::status::unsupported_media_type,
                             "Use a PNG, JPEG, WebP or GIF image.");
    auto square = square_avatar_webp(form->bytes, k_avatar_side);
    if (!square)
        return refusal_reply(square.refusal());
    auto stored = services.files.put(*square, "webp");
    if (!stored)
        return refusal_reply(stored.refusal());
    auto previous = services.users.set_avatar(user->id, *stored);
    if (!previous) {
        services.files.remove(*stored);
        return refusal_reply(previous.refusal());
    }
    if (*previous)
        services.files.remove(**previous);
    return auth_reply({{"avatarUrl", services.file_url(*stored)}});
}

Response remove_avatar(const RouteRequest& route, Services& services) {
    auto user = services.auth.current_user(route.request);
    if (!user)
        return refusal_reply(user.refusal());
    auto previous = services.users.set_avatar(user->id, std::nullopt);
    if (!previous)
        return refusal_reply(previous.refusal());
    if (*previous)
        services.files.remove(**previous);
    return auth_reply({{"avatarUrl", nullptr}});
}

Response save_chat_sound(const RouteRequest& route, Services& services) {
    auto user = services.auth.current_user(route.request);
    if (!user)
        return refusal_reply(user.refusal());
    auto body = parse_json_object(route.request);
    if (!body)
        return refusal_reply(body.refusal());
    const auto sound = body->find("sound");
    const auto volume = body->find("volume");
    if (sound == body->end() || !sound->is_string() ||
        !is_plain_id(sound->get_ref<const std::string&>()))
        return refusal_reply(http::status::bad_request, "Choose a message sound.");
    if (volume == body->end() || !volume->is_number() || volume->get<double>() < 0.0 ||
        volume->get<double>() > 1.0)
        return refusal_reply(http::status::bad_request, "The volume must be between 0 and 1.");
    auto saved =
        services.users.set_chat_sound(user->id, sound->get<std::string>(), volume->get<double>());
    if (!saved)
        return refusal_reply(saved.refusal());
    return auth_reply({{"chatSound", *sound}, {"chatSoundVolume", *volume}});
}

Response complete_tour(const RouteRequest& route, Services& services) {
    auto user = services.auth.current_user(route.request);
    if (!user)
        return refusal_reply(user.refusal());
    const std::string_view tour = route.param("id");
    if (!is_plain_id(tour))
        return refusal_reply(http::status::bad_request, "Unknown tour.");
    auto seen = services.users.complete_tour(user->id, tour);
    if (!seen)
        return refusal_reply(seen.refusal());
    return auth_reply({{"toursSeen", *seen}});
}

} // namespace

void add_profile_routes(Router& router, Services& services) {
    using http::verb;
    router.add(
        verb::post, "/auth/me/avatar",
        [&services](const RouteRequest& route) { return upload_avatar(route, services); },
        BodyKind::Upload);
    router.add(verb::delete_, "/auth/me/avatar",
               [&services](const RouteRequest& route) { return remove_avatar(route, services); });
    router.add(verb::put, "/auth/me/chat-sound",
               [&services](const RouteRequest& route) { return save_chat_sound(route, services); });
    router.add(verb::post, "/auth/me/tours/{id}/complete",
               [&services](const RouteRequest& route) { return complete_tour(route, services); });
}

} // namespace orvane::server
