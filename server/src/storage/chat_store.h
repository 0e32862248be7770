#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/outcome.h"
#include "storage/chat_records.h"

namespace orvane::server::chat {

enum class Archived { No, Yes };
enum class Admin { No, Yes };
enum class LibraryKind { Any, Image, File };

// A conversation as one member sees it in their list.
struct ChannelListing {
    ChannelRow channel;
    std::int64_t unread_count = 0;
    bool is_admin = false;
};

struct LibraryQuery {
    LibraryKind kind = LibraryKind::Any;
    std::string search;           // part of the file name, any case; empty for all
    std::optional<Millis> before; // only items created earlier
    std::size_t limit = 0;
};

// The storage steps chat is made of, all inside one transaction. The rules live in the
// chat services; a backend only stores and finds.
// One term of a message search: words that follow each other in the text, in folded form
// (core/words); with `prefix`, the last one may be the start of a longer word.
struct SearchTerm {
    std::vector<std::string> words;
    bool prefix = false;
};

// Messages with every term in their text, or with an attachment whose name holds
// `name_text` as the Library's name search finds it.
struct MessageSearch {
    std::vector<SearchTerm> terms;
    std::string name_text;
    std::optional<std::string> channel_id; // only this conversation
    std::optional<std::int64_t> before_seq;
    std::size_t limit = 0;
};

class ChatTransaction {
  public:
    virtual ~ChatTransaction() = default;

    virtual std::optional<Person> person(std::string_view user_id) = 0;
    // The company's people, by name.
    virtual std::vector<Person> company_people(std::string_view company_id) = 0;

    virtual std::optional<ChannelRow> channel(std::string_view channel_id) = 0;
    // The direct conversation between two people, whichever started it.
    virtual std::optional<std::string> direct_channel(std::string_view user_a,
                                                      std::string_view user_b) = 0;
    virtual void insert_channel(const ChannelRow& channel, Millis activity_at) = 0;
    virtual void set_direct_pair(std::string_view channel_id, std::string_view user_a,
                                 std::string_view user_b) = 0;
    virtual void set_channel_name(std::string_view channel_id, std::string_view name) = 0;
    virtual void set_channel_archived(std::string_view channel_id,
                                      std::optional<Millis> archived_at) = 0;
    virtual void set_channel_avatar(std::string_view channel_id,
                                    const std::optional<std::string>& avatar_file) = 0;
    // The member's conversations, most recent activity first. Here, in `listing` and in
    // `member`, a membership counts only while its person is in the conversation's company.
    virtual std::vector<ChannelListing> channels_for(std::string_view user_id,
                                                     Archived archived) = 0;
    // One conversation as the member sees it in their list.
    virtual std::optional<ChannelListing> listing(std::string_view channel_id,
                                                  std::string_view user_id) = 0;

    // Members in the order they joined.
    virtual std::vector<MemberRow> members(std::string_view channel_id) = 0;
    virtual std::optional<MemberRow> member(std::string_view channel_id,
                                            std::string_view user_id) = 0;
    // Who should hear of the conversation's changes: its members who are in its company now.
    virtual std::vector<std::string> current_member_ids(std::string_view channel_id) = 0;
    virtual void add_member(std::string_view channel_id, std::string_view user_id, Admin admin) = 0;
    virtual void remove_member(std::string_view channel_id, std::string_view user_id) = 0;
    virtual void set_admin(std::string_view channel_id, std::string_view user_id, Admin admin) = 0;
    // Everything in the conversation up to now counts as read by the member.
    virtual void mark_read(std::string_view channel_id, std::string_view user_id) = 0;

    // Stores a message (its id chosen by the caller) and counts it as activity.
    virtual MessageRow insert_message(std::string_view message_id, std::string_view channel_id,
                                      std::string_view author_id,
                                      const std::optional<std::string>& body,
                                      Millis created_at) = 0;
    virtual std::optional<MessageRow> message(std::string_view message_id) = 0;
    // Up to `limit` messages before `before_seq` (or the newest), oldest first.
    virtual std::vector<MessageRow> latest_messages(std::string_view channel_id,
                                                    std::optional<std::int64_t> before_seq,
                                                    std::size_t limit) = 0;
    // Up to `limit` messages after `after_seq`, oldest first.
    virtual std::vector<MessageRow> messages_after(std::string_view channel_id,
                                                   std::int64_t after_seq, std::size_t limit) = 0;
    // Messages of the conversations the user is a current member of that match, newest
    // first; only ever of the company the user is in now.
    virtual std::vector<MessageRow> search_messages(std::string_view user_id,
                                                    const MessageSearch& search) = 0;
    virtual std::optional<MessageRow> last_message(std::string_view channel_id) = 0;
    virtual void set_message_body(std::string_view message_id,
                                  const std::optional<std::string>& body,
                                  std::optional<Millis> edited_at) = 0;
    virtual void delete_message(std::string_view message_id) = 0;

    virtual void insert_file(const StoredFile& file) = 0;
    virtual void insert_attachment(const AttachmentRow& attachment, int position) = 0;
    virtual std::optional<AttachmentRow> attachment(std::string_view attachment_id) = 0;
    // Moves a pending upload into a message.
    virtual void place_attachment(std::string_view attachment_id, std::string_view message_id,
                                  std::string_view channel_id, int position, Millis created_at) = 0;
    virtual std::vector<AttachmentRow> message_attachments(std::string_view message_id) = 0;
    // The attachments of several messages in one read, each message's in their order.
    virtual std::vector<AttachmentRow>
    messages_attachments(const std::vector<std::string>& message_ids) = 0;
    virtual std::vector<AttachmentRow> file_attachments(std::string_view file_id) = 0;
    // Deletes the file's record and every attachment that shows it.
    virtual void delete_file(std::string_view file_id) = 0;
    // Deletes the records of files no attachment shows any more; gives their stored names.
    virtual std::vector<std::string> delete_unused_files() = 0;
    // A creation time for a new attachment, later than every other, so that a time is
    // enough to page the Library without skipping or repeating items.
    virtual Millis next_attachment_time(Millis now) = 0;

    // Attachments the user sees: those sent in their conversations and their own Library
    // uploads, newest first; only ever of the company the user is in now.
    virtual std::vector<AttachmentRow> library(std::string_view user_id,
                                               const LibraryQuery& query) = 0;
};

using ChatWork = std::function<Outcome<void>(ChatTransaction&)>;

// Runs chat work in transactions: `write` commits when the work succeeds and rolls back
// when it refuses or fails; `read` sees one consistent state.
class ChatStore {
  public:
    virtual ~ChatStore() = default;
    virtual Outcome<void> write(std::string_view what, const ChatWork& work) = 0;
    virtual Outcome<void> read(std::string_view what, const ChatWork& work) = 0;
};

} // namespace orvane::server::chat
