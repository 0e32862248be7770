#pragma once

#include "core/outcome.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace orvane::server::chat {

// What each chat request body must hold; anything else is refused with 400 and a sentence.

struct NewConversation {
    // DIRECT or GROUP; the service refuses any other.
    std::string type;
    std::optional<std::string> name;
    std::vector<std::string> member_ids;
};

Outcome<NewConversation> read_new_conversation(const nlohmann::json& body);

// Exactly one of the two.
struct ConversationChange {
    std::optional<std::string> name;
    std::optional<bool> archived;
};

Outcome<ConversationChange> read_conversation_change(const nlohmann::json& body);

// `userIds`: at least one.
Outcome<std::vector<std::string>> read_new_members(const nlohmann::json& body);

// `isAdmin`.
Outcome<bool> read_admin_flag(const nlohmann::json& body);

struct MessageDraft {
    // Trimmed, at most the longest message.
    std::optional<std::string> text;
    std::vector<std::string> attachment_ids;
};

Outcome<MessageDraft> read_message(const nlohmann::json& body);

// The new text of an edit; attachments stay as they are.
Outcome<std::optional<std::string>> read_message_edit(const nlohmann::json& body);

struct Share {
    std::vector<std::string> channel_ids;
    std::optional<std::string> note;
};

Outcome<Share> read_share(const nlohmann::json& body);

} // namespace orvane::server::chat
