/*
 * Turns the JSON bodies of profile changes into checked values, refusing at the first member that
 * does not hold.
 */
#include "profile/profile_requests.h"

#include "http/body_members.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace orvane::server {

namespace {

bool is_message_sound(std::string_view id) {
    constexpr std::array<std::string_view, 7> sounds{"chime",   "ding",  "pop", "glass",
                                                     "marimba", "bloom", "none"};
    return std::ranges::find(sounds, id) != sounds.end();
}

} // namespace

Outcome<std::string> read_full_name(const nlohmann::json& body) {
    ORVANE_TRY(name, text_change(body, "fullName", TextRule{"Your name", 100}));
    // Either optional level being empty leads to the same refusal; the third star below reaches
    // the text.
    if (!*name || !**name)
        return refuse(400, "Enter your name.");
    return ***name;
}

Outcome<ChatSound> read_chat_sound(const nlohmann::json& body) {
    const auto sound = body.find("sound");
    const auto volume = body.find("volume");
    // `find` gives `end()` for a body that is not an object, so that is refused too. The type test
    // must precede `get_ref`, which throws on another type.
    if (sound == body.end() || !sound->is_string() ||
        !is_message_sound(sound->get_ref<const std::string&>()))
        return refuse(400, "Choose a message sound.");
    // Both bounds are accepted, and whole numbers pass as well.
    if (volume == body.end() || !volume->is_number() || volume->get<double>() < 0.0 ||
        volume->get<double>() > 1.0)
        return refuse(400, "The volume must be between 0 and 1.");
    return ChatSound{sound->get<std::string>(), volume->get<double>()};
}

} // namespace orvane::server
