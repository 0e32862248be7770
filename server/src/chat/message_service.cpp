/*
 * Reads, posts, edits and deletes messages for an actor, each operation in one store transaction.
 * Membership is checked inside that transaction before anything is returned or changed. Writes go
 * through write_and_publish, or write_then_publish where a view is returned, so queued events are
 * dropped when the work is refused. Sending hands over to post_message, while editing and deleting
 * first find their message through visible_message.
 */
#include "chat/message_service.h"

#include "chat/access.h"
#include "chat/chat_json.h"
#include "chat/chat_work.h"
#include "chat/message_posting.h"

namespace orvane::server::chat {
namespace {

constexpr const char* k_message_not_found = "Message not found.";

// The message with its conversation when the actor is a member of it; 404 otherwise.
Outcome<std::pair<MessageRow, ChannelRow>>
visible_message(ChatTransaction& tx, std::string_view message_id, const Actor& actor) {
    auto message = tx.message(message_id);
    if (!message)
        return refuse(404, k_message_not_found);
    // Someone outside the conversation gets the same 404 as for an unknown id, so the answer does
    // not tell them the message exists.
    auto channel = member_channel(tx, message->channel_id, actor);
    if (!channel)
        return refuse(404, k_message_not_found);
    return std::pair{std::move(*message), std::move(*channel)};
}

} // namespace

Outcome<MessagePage> MessageService::list(const Actor& actor, std::string_view channel_id,
                                          const MessageCursor& cursor) {
    if (cursor.before && cursor.after)
        return refuse(400, "Ask for messages either before or after one, not both.");
    // Filled inside the transaction and read after it; the dereference at the end is reached only
    // when the lambda succeeded, which sets it.
    std::optional<MessagePage> page;
    auto done = m_context.store.read("list messages", [&](ChatTransaction& tx) -> Outcome<void> {
        ORVANE_TRY(channel, member_channel(tx, channel_id, actor));
        std::optional<std::int64_t> cursor_seq;
        // At most one of the two cursors is set here. The id is turned into the message's seq,
        // which is what the page queries take as their boundary.
        if (auto id = cursor.before ? cursor.before : cursor.after) {
            auto message = tx.message(*id);
            // A cursor from another conversation is refused like an unknown one, as its seq marks
            // no place in this history.
            if (!message || message->channel_id != channel_id)
                return refuse(400, "Unknown message cursor.");
            cursor_seq = message->seq;
        }
        // One more than a page tells whether more messages exist beyond it.
        std::vector<MessageRow> rows;
        bool has_more = false;
        if (cursor.after) {
            rows = tx.messages_after(channel_id, *cursor_seq, k_message_page + 1);
            // The page runs oldest first, so when 51 rows come back the extra one is the newest,
            // at the end. Dropping it keeps the 50 messages closest to the cursor.
            has_more = rows.size() > k_message_page;
            if (has_more)
                rows.pop_back();
        } else {
            // Without a cursor cursor_seq is empty and this reads the newest page.
            rows = tx.latest_messages(channel_id, cursor_seq, k_message_page + 1);
            has_more = rows.size() > k_message_page;
            // Here the extra row is the oldest, at the front. Dropping the last row instead would
            // lose the message nearest the cursor and leave a gap between pages.
            if (has_more)
                rows.erase(rows.begin());
        }
        // Attachments are read in the same transaction as the rows, after the extra row is gone,
        // so none are fetched for it.
        page = MessagePage{message_views(tx, std::move(rows)), has_more};
        return {};
    });
    if (!done)
        return done.error();
    return std::move(*page);
}

Outcome<MessageView> MessageService::send(const Actor& actor, std::string_view channel_id,
                                          const MessageDraft& draft) {
    Millis now = now_millis(m_context.clock);
    return write_then_publish(m_context, "send message",
                              [&](ChatTransaction& tx, Aftermath& after) -> Outcome<MessageView> {
                                  ORVANE_TRY(channel, member_channel(tx, channel_id, actor));
                                  // Membership alone is not enough to write: the channel must also
                                  // pass require_active, otherwise its refusal is returned and
                                  // nothing is posted.
                                  if (auto active = require_active(*channel); !active)
                                      return active.error();
                                  return post_message(tx, after, actor, *channel, draft.text,
                                                      draft.attachment_ids, now,
                                                      m_context.file_url);
                              });
}

Outcome<MessageView> MessageService::edit(const Actor& actor, std::string_view message_id,
                                          const std::optional<std::string>& text) {
    Millis now = now_millis(m_context.clock);
    return write_then_publish(m_context, "edit message",
                              [&](ChatTransaction& tx, Aftermath& after) -> Outcome<MessageView> {
                                  ORVANE_TRY(found, visible_message(tx, message_id, actor));
                                  auto& [message, channel] = *found;
                                  // Checked after visibility, so a 403 is given only to members,
                                  // who can see the message anyway.
                                  if (message.author_id != actor.id)
                                      return refuse(403, "You can only edit your own messages.");
                                  if (auto active = require_active(channel); !active)
                                      return active.error();
                                  std::optional<std::string> new_body =
                                      text && !text->empty() ? text : std::nullopt;
                                  // Clearing the text is allowed as long as an attachment remains.
                                  // The attachments are looked up only when the new text is absent
                                  // or empty.
                                  if (!new_body && tx.message_attachments(message.id).empty())
                                      return refuse(400, "A message needs text or an attachment.");
                                  tx.set_message_body(message.id, new_body, now);
                                  // The row is read again because `message` still holds the text
                                  // from before the edit; the view and the event both need the
                                  // stored result.
                                  MessageView edited = message_view(tx, *tx.message(message.id));
                                  after.publish(tx.current_member_ids(channel.id), "message_edited",
                                                message_json(edited, m_context.file_url));
                                  return edited;
                              });
}

// Unlike edit, this does not call require_active, so authors can delete their messages whatever
// that check would say about the channel.
Outcome<void> MessageService::remove(const Actor& actor, std::string_view message_id) {
    return write_and_publish(m_context, "delete message",
                             [&](ChatTransaction& tx, Aftermath& after) -> Outcome<void> {
                                 ORVANE_TRY(found, visible_message(tx, message_id, actor));
                                 auto& [message, channel] = *found;
                                 if (message.author_id != actor.id)
                                     return refuse(403, "You can only delete your own messages.");
                                 // Files that this leaves unused are collected by
                                 // write_and_publish once this work returns, in the same
                                 // transaction.
                                 tx.delete_message(message.id);
                                 // The row is gone by now, but `message` and `channel` are copies
                                 // held here, so their ids still serve the event, which carries
                                 // just the message id.
                                 after.publish(tx.current_member_ids(channel.id), "message_deleted",
                                               {{"id", message.id}});
                                 return {};
                             });
}

} // namespace orvane::server::chat
