#pragma once

#include <vector>

#include <nlohmann/json.hpp>

#include "chat/chat_context.h"
#include "chat/chat_views.h"
#include "storage/chat_records.h"
#include "storage/chat_store.h"

namespace orvane::server::chat {

// The records of the chat API, as the client reads them.

std::string iso_time(Millis millis);

nlohmann::json user_json(const Person& person, const FileUrl& file_url);
nlohmann::json member_json(const MemberRow& member, const FileUrl& file_url);
nlohmann::json attachment_json(const AttachmentRow& attachment, const FileUrl& file_url);
nlohmann::json library_item_json(const AttachmentRow& attachment, const FileUrl& file_url);

nlohmann::json message_json(const MessageView& view, const FileUrl& file_url);
nlohmann::json channel_json(const ChannelView& view, const FileUrl& file_url);
// A search result: {message, ranges}.
nlohmann::json search_hit_json(const SearchHit& hit, const FileUrl& file_url);

} // namespace orvane::server::chat
