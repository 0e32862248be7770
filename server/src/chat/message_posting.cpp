/*
 * Decides who may use an attachment and builds a message from text and attachments inside the
 * caller's write transaction. post_message checks all its input before its first write, then
 * inserts the message, places the attachments, marks the channel read and queues one event in the
 * Aftermath. Membership of the channel and whether it is active are for the caller to check first.
 */
#include "chat/message_posting.h"

#include "chat/access.h"
#include "chat/chat_json.h"
#include "core/random.h"

namespace orvane::server::chat {

bool can_see(ChatTransaction& tx, const AttachmentRow& attachment, const Actor& actor) {
    if (attachment.file.company_id != actor.company_id)
        return false;
    // An attachment not placed in a message is visible to its uploader alone; one in a message
    // needs membership of that message's channel. The company check above applies to both.
    if (attachment.place != AttachmentPlace::Message)
        return attachment.shared_by == actor.id;
    return attachment.channel_id && tx.member(*attachment.channel_id, actor.id).has_value();
}

Outcome<MessageView> post_message(ChatTransaction& tx, Aftermath& after, const Actor& actor,
                                  const ChannelRow& channel, const std::optional<std::string>& body,
                                  const std::vector<std::string>& attachment_ids, Millis now,
                                  const FileUrl& file_url) {
    // Empty text is stored as no text, so an empty body with one attachment is accepted and an
    // empty body with none is refused.
    std::optional<std::string> text = body && !body->empty() ? body : std::nullopt;
    if (!text && attachment_ids.empty())
        return refuse(400, "A message needs text or an attachment.");
    std::vector<AttachmentRow> attachments;
    for (const std::string& id : attachment_ids) {
        auto attachment = tx.attachment(id);
        // A missing attachment and one the actor may not see get the same answer, so the reply
        // does not reveal that the id exists.
        if (!attachment || !can_see(tx, *attachment, actor))
            return refuse(400, k_attachment_not_found);
        attachments.push_back(std::move(*attachment));
    }

    // The message goes in first because the attachments below refer to its id.
    MessageRow message = tx.insert_message(random_id("msg_"), channel.id, actor.id, text, now);
    int position = 0;
    for (AttachmentRow& attachment : attachments) {
        Millis placed_at = tx.next_attachment_time(now);
        // The actor's own fresh upload moves into the message; anything already placed is
        // shown again through a new attachment of the same file.
        if (attachment.place == AttachmentPlace::Pending) {
            tx.place_attachment(attachment.id, message.id, channel.id, position, placed_at);
        } else {
            AttachmentRow copy{random_id("att_"),
                               attachment.file,
                               AttachmentPlace::Message,
                               message.id,
                               channel.id,
                               actor.id,
                               {},
                               placed_at};
            tx.insert_attachment(copy, position);
        }
        ++position;
    }
    tx.mark_read(channel.id, actor.id);
    // A message posted without attachments has none to look up.
    MessageView posted = attachments.empty() ? MessageView{message, {}} : message_view(tx, message);
    // The event carries the finished view, attachments included, so it is built after the last
    // placement.
    after.publish(tx.current_member_ids(channel.id), "message", message_json(posted, file_url));
    return posted;
}

} // namespace orvane::server::chat
