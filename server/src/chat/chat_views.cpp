/*
 * Joins message and channel rows with the rows shown beside them, all read through the caller's
 * transaction. channel_view reuses message_view for its last message, while message_views fetches
 * the attachments of a whole page with one call instead of one per message.
 */
#include "chat/chat_views.h"

#include <string>
#include <unordered_map>

namespace orvane::server::chat {

MessageView message_view(ChatTransaction& tx, MessageRow message) {
    auto attachments = tx.message_attachments(message.id);
    return MessageView{std::move(message), std::move(attachments)};
}

std::vector<MessageView> message_views(ChatTransaction& tx, std::vector<MessageRow> messages) {
    std::vector<std::string> ids;
    ids.reserve(messages.size());
    for (const MessageRow& message : messages)
        ids.push_back(message.id);
    std::unordered_map<std::string, std::vector<AttachmentRow>> attachments;
    // Groups the page's attachments by message, keeping the order they arrive in. message_id is
    // dereferenced, so each row returned must have one.
    for (AttachmentRow& attachment : tx.messages_attachments(ids))
        attachments[*attachment.message_id].push_back(std::move(attachment));
    std::vector<MessageView> views;
    views.reserve(messages.size());
    for (MessageRow& message : messages) {
        // Looked up before the row is moved from, since the move may empty message.id.
        auto found = attachments.find(message.id);
        views.push_back(MessageView{std::move(message), found == attachments.end()
                                                            ? std::vector<AttachmentRow>{}
                                                            : std::move(found->second)});
    }
    return views;
}

ChannelView channel_view(ChatTransaction& tx, ChannelListing listing) {
    auto members = tx.members(listing.channel.id);
    std::optional<MessageView> last;
    if (auto row = tx.last_message(listing.channel.id))
        last = message_view(tx, std::move(*row));
    return ChannelView{std::move(listing), std::move(members), std::move(last)};
}

} // namespace orvane::server::chat
