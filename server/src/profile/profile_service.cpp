/*
 * Changes a signed-in user's own record through the user store, under the id the session carries.
 * Photos also involve the file store, and the order of calls keeps the two in step: a new file is
 * stored before the record names it, and the old file is removed only once the record no longer
 * does. Refusals and store errors return to the caller as the error side of an Outcome.
 */
#include "profile/profile_service.h"

#include "media/image.h"

namespace orvane::server {

namespace {

constexpr std::size_t k_longest_id = 64;
constexpr int k_avatar_side = 512;

// Tour ids: short words of letters, digits, `-` and `_`.
bool is_plain_id(std::string_view id) {
    // The limit is inclusive: 64 characters pass, 65 do not.
    return !id.empty() && id.size() <= k_longest_id &&
           id.find_first_not_of(
               "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_") ==
               std::string_view::npos;
}

} // namespace

Outcome<UserProfile> ProfileService::me(const SessionUser& user) {
    return m_context.users.profile(user.id);
}

Outcome<std::string> ProfileService::upload_avatar(const SessionUser& user,
                                                   const UploadedFile& photo) {
    auto bytes = photo.content.read();
    if (!bytes)
        return bytes.error();
    // The bytes decide the format, whatever the part claims.
    if (!sniff_image_format(*bytes))
        return refuse(415, "Use a PNG, JPEG, WebP or GIF image.");
    auto square = square_avatar_webp(*bytes, k_avatar_side);
    if (!square)
        return square.error();
    // Until this succeeds the record is untouched, so a failure so far leaves the current photo in
    // place.
    auto stored = m_context.files.put(*square, "webp");
    if (!stored)
        return stored.error();
    auto previous = m_context.users.set_avatar(user.id, *stored);
    // The Outcome tells whether the record changed; the optional inside it holds the replaced
    // file's name, if there was one. After a failed change no record names the new file, so it is
    // removed again.
    if (!previous) {
        m_context.files.remove(*stored);
        return previous.error();
    }
    if (*previous)
        m_context.files.remove(**previous);
    return *stored;
}

Outcome<void> ProfileService::remove_avatar(const SessionUser& user) {
    ORVANE_TRY(previous, m_context.users.set_avatar(user.id, std::nullopt));
    if (*previous)
        m_context.files.remove(**previous);
    return {};
}

Outcome<void> ProfileService::save_name(const SessionUser& user, std::string_view full_name) {
    return m_context.users.set_full_name(user.id, full_name);
}

Outcome<void> ProfileService::save_chat_sound(const SessionUser& user,
                                              const ChatSound& chat_sound) {
    return m_context.users.set_chat_sound(user.id, chat_sound.sound, chat_sound.volume);
}

Outcome<std::vector<std::string>> ProfileService::complete_tour(const SessionUser& user,
                                                                std::string_view tour) {
    if (!is_plain_id(tour))
        return refuse(400, "Unknown tour.");
    return m_context.users.complete_tour(user.id, tour);
}

} // namespace orvane::server
