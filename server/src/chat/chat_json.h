#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "chat/chat_context.h"
#include "storage/chat_records.h"
#include "storage/chat_store.h"

namespace orvane::server::chat {

// The records of the chat API, as the client reads them.

std::string iso_time(Millis millis);

nlohmann::json user_json(const Person& person, const FileUrl& file_url);
nlohmann::json member_json(const MemberRow& member, const FileUrl& file_url);
nlohmann::json attachment_json(const AttachmentRow& attachment, const FileUrl& file_url);
nlohmann::json library_item_json(const AttachmentRow& attachment, const FileUrl& file_url);

// A message with its attachments in their order, looked up or given.
nlohmann::json message_json(ChatTransaction& tx, const MessageRow& message,
                            const FileUrl& file_url);
nlohmann::json message_json(const MessageRow& message,
                            const std::vector<AttachmentRow>& attachments, const FileUrl& file_url);

// A conversation as one member sees it: members, unread count, last message, admin flag.
nlohmann::json channel_json(ChatTransaction& tx, const ChannelListing& listing,
                            const FileUrl& file_url);

} // namespace orvane::server::chat
