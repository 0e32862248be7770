#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "chat/chat_context.h"
#include "chat/chat_requests.h"
#include "chat/chat_views.h"

namespace orvane::server::chat {

// The newest messages come in pages of this many.
inline constexpr std::size_t k_message_page = 50;

// The longest message text (as the browser counts it, after trimming): far beyond what a
// person types, it keeps pasted floods out of storage and everyone's live connections.
inline constexpr std::size_t k_message_max_length = 10'000;
inline constexpr const char* k_message_too_long = "The message can be at most 10,000 characters.";

// Where a page of history starts: before a message (or the newest page), or after one.
struct MessageCursor {
    std::optional<std::string_view> before;
    std::optional<std::string_view> after;
};

// A page of messages and whether more exist beyond it: older ones for a page before a
// message, newer ones for a page after one.
struct MessagePage {
    std::vector<MessageView> messages;
    bool has_more = false;
};

// Messages of a conversation: only its members read and post, only authors edit and delete.
class MessageService {
  public:
    explicit MessageService(ChatContext& context) : m_context(context) {}

    // A page, oldest first; the cursor's ids are of messages of the conversation.
    Outcome<MessagePage> list(const Actor& actor, std::string_view channel_id,
                              const MessageCursor& cursor);
    Outcome<MessageView> send(const Actor& actor, std::string_view channel_id,
                              const MessageDraft& draft);
    Outcome<MessageView> edit(const Actor& actor, std::string_view message_id,
                              const std::optional<std::string>& text);
    Outcome<void> remove(const Actor& actor, std::string_view message_id);

  private:
    ChatContext& m_context;
};

} // namespace orvane::server::chat
