#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "chat/chat_context.h"
#include "chat/chat_views.h"
#include "chat/chat_work.h"

namespace orvane::server::chat {

// Posts a message into a conversation the actor belongs to, with the given attachments
// (ids of attachments the actor may use), tells every member and counts the conversation
// read for the author. Shared by sending and by sharing a file.
Outcome<MessageView> post_message(ChatTransaction& tx, Aftermath& after, const Actor& actor,
                                  const ChannelRow& channel, const std::optional<std::string>& body,
                                  const std::vector<std::string>& attachment_ids, Millis now,
                                  const FileUrl& file_url);

// Whether the actor may see an attachment: their own upload, or sent in one of their
// conversations.
bool can_see(ChatTransaction& tx, const AttachmentRow& attachment, const Actor& actor);

inline constexpr const char* k_attachment_not_found = "Attachment not found.";

} // namespace orvane::server::chat
