#pragma once

#include <optional>
#include <vector>

#include "chat/search_query.h"
#include "storage/chat_records.h"
#include "storage/chat_store.h"

namespace orvane::server::chat {

// The records of the chat API as read in one transaction, for writing out afterwards.

// A message with its attachments in their order.
struct MessageView {
    MessageRow message;
    std::vector<AttachmentRow> attachments;
};

MessageView message_view(ChatTransaction& tx, MessageRow message);
// A page of messages with their attachments, read in one go.
std::vector<MessageView> message_views(ChatTransaction& tx, std::vector<MessageRow> messages);

// A conversation as one member sees it: members, unread count, last message, admin flag.
struct ChannelView {
    ChannelListing listing;
    std::vector<MemberRow> members;
    std::optional<MessageView> last_message;
};

ChannelView channel_view(ChatTransaction& tx, ChannelListing listing);

// A message found, with where its text matched.
struct SearchHit {
    MessageView message;
    std::vector<MatchRange> ranges;
};

} // namespace orvane::server::chat
