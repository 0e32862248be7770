#pragma once

#include "core/outcome.h"

#include <nlohmann/json.hpp>
#include <string>

namespace orvane::server {

// What each profile request body must hold; anything else is refused with 400 and a sentence.

// `fullName`: trimmed, 1 to 100 characters.
Outcome<std::string> read_full_name(const nlohmann::json& body);

struct ChatSound {
    // One of the message sounds the client can play, or "none".
    std::string sound;
    // From 0 to 1.
    double volume = 0;
};

Outcome<ChatSound> read_chat_sound(const nlohmann::json& body);

} // namespace orvane::server
