#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "chat/chat_context.h"

namespace orvane::server::chat {

// Refuses (403) someone the chat module is not open to, or who no longer exists.
Outcome<void> require_chat(ChatStore& store, std::string_view user_id);

// The conversation when the actor is one of its members. Anyone else gets 404, so that
// ids of other people's conversations reveal nothing.
Outcome<ChannelRow> member_channel(ChatTransaction& tx, std::string_view channel_id,
                                   const Actor& actor);

// A group the actor administers (403 for other members, 400 for a direct conversation).
Outcome<ChannelRow> admin_group(ChatTransaction& tx, std::string_view channel_id,
                                const Actor& actor);

// Archived groups are read-only until restored.
Outcome<void> require_active(const ChannelRow& channel);

// A group the actor administers that is not archived.
Outcome<ChannelRow> active_admin_group(ChatTransaction& tx, std::string_view channel_id,
                                       const Actor& actor);

// Someone of the actor's company who may use chat; 400 for anyone else.
Outcome<Person> colleague(ChatTransaction& tx, std::string_view user_id, const Actor& actor);

inline constexpr const char* k_conversation_not_found = "Conversation not found.";
inline constexpr const char* k_chat_not_enabled = "Team chat is not enabled for your account.";

} // namespace orvane::server::chat
