#include "chat/chat_views.h"

namespace orvane::server::chat {

MessageView message_view(ChatTransaction& tx, MessageRow message) {
    auto attachments = tx.message_attachments(message.id);
    return MessageView{std::move(message), std::move(attachments)};
}

ChannelView channel_view(ChatTransaction& tx, ChannelListing listing) {
    auto members = tx.members(listing.channel.id);
    std::optional<MessageView> last;
    if (auto row = tx.last_message(listing.channel.id))
        last = message_view(tx, std::move(*row));
    return ChannelView{std::move(listing), std::move(members), std::move(last)};
}

} // namespace orvane::server::chat
