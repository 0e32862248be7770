#include "profile/profile_service.h"

#include "http/body_members.h"
#include "media/image.h"
#include "profile/user_json.h"

#include <algorithm>
#include <array>

namespace orvane::server {

namespace {

constexpr std::size_t k_longest_id = 64;
constexpr int k_avatar_side = 512;

// Sound and tour ids: short words of letters, digits, `-` and `_`.
bool is_plain_id(std::string_view id) {
    return !id.empty() && id.size() <= k_longest_id &&
           id.find_first_not_of(
               "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_") ==
               std::string_view::npos;
}

// The message sounds the client can play.
bool is_message_sound(std::string_view id) {
    constexpr std::array<std::string_view, 7> k_sounds{"chime",   "ding",  "pop", "glass",
                                                       "marimba", "bloom", "none"};
    return std::ranges::find(k_sounds, id) != k_sounds.end();
}

} // namespace

Outcome<nlohmann::json> ProfileService::me(const SessionUser& user) {
    ORVANE_TRY(profile, m_context.users.profile(user.id));
    return user_record_json(*profile, m_context.file_url);
}

Outcome<nlohmann::json> ProfileService::upload_avatar(const SessionUser& user,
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
    auto stored = m_context.files.put(*square, "webp");
    if (!stored)
        return stored.error();
    auto previous = m_context.users.set_avatar(user.id, *stored);
    if (!previous) {
        m_context.files.remove(*stored);
        return previous.error();
    }
    if (*previous)
        m_context.files.remove(**previous);
    return nlohmann::json{{"avatarUrl", m_context.file_url(*stored)}};
}

Outcome<nlohmann::json> ProfileService::remove_avatar(const SessionUser& user) {
    ORVANE_TRY(previous, m_context.users.set_avatar(user.id, std::nullopt));
    if (*previous)
        m_context.files.remove(**previous);
    return nlohmann::json{{"avatarUrl", nullptr}};
}

Outcome<nlohmann::json> ProfileService::save_name(const SessionUser& user,
                                                  const nlohmann::json& body) {
    ORVANE_TRY(name, text_change(body, "fullName", TextRule{"Your name", 100}));
    if (!*name || !**name)
        return refuse(400, "Enter your name.");
    ORVANE_TRY(saved, m_context.users.set_full_name(user.id, ***name));
    return nlohmann::json{{"fullName", ***name}};
}

Outcome<nlohmann::json> ProfileService::save_chat_sound(const SessionUser& user,
                                                        const nlohmann::json& body) {
    const auto sound = body.find("sound");
    const auto volume = body.find("volume");
    if (sound == body.end() || !sound->is_string() ||
        !is_message_sound(sound->get_ref<const std::string&>()))
        return refuse(400, "Choose a message sound.");
    if (volume == body.end() || !volume->is_number() || volume->get<double>() < 0.0 ||
        volume->get<double>() > 1.0)
        return refuse(400, "The volume must be between 0 and 1.");
    ORVANE_TRY(saved, m_context.users.set_chat_sound(user.id, sound->get<std::string>(),
                                                     volume->get<double>()));
    return nlohmann::json{{"chatSound", *sound}, {"chatSoundVolume", *volume}};
}

Outcome<nlohmann::json> ProfileService::complete_tour(const SessionUser& user,
                                                      std::string_view tour) {
    if (!is_plain_id(tour))
        return refuse(400, "Unknown tour.");
    ORVANE_TRY(seen, m_context.users.complete_tour(user.id, tour));
    return nlohmann::json{{"toursSeen", *seen}};
}

} // namespace orvane::server
