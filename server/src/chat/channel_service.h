#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "chat/chat_context.h"
#include "chat/chat_requests.h"
#include "chat/chat_views.h"
#include "http/uploaded_file.h"

namespace orvane::server::chat {

// Conversations: listing, creating, reading state, group settings and members. Each
// operation checks the actor's rights inside its transaction and answers the conversation as
// the actor sees it afterwards; live events go out after the commit.
class ChannelService {
  public:
    explicit ChannelService(ChatContext& context) : m_context(context) {}

    // The people of the actor's company who may chat, the actor left out.
    Outcome<std::vector<Person>> colleagues(const Actor& actor);
    Outcome<std::vector<ChannelView>> list(const Actor& actor, Archived archived);
    Outcome<ChannelView> create(const Actor& actor, const NewConversation& conversation);
    Outcome<void> mark_read(const Actor& actor, std::string_view channel_id);
    Outcome<ChannelView> update(const Actor& actor, std::string_view channel_id,
                                const ConversationChange& change);
    Outcome<ChannelView> add_members(const Actor& actor, std::string_view channel_id,
                                     const std::vector<std::string>& user_ids);
    Outcome<void> remove_member(const Actor& actor, std::string_view channel_id,
                                std::string_view user_id);
    Outcome<ChannelView> set_admin(const Actor& actor, std::string_view channel_id,
                                   std::string_view user_id, bool is_admin);
    Outcome<ChannelView> upload_avatar(const Actor& actor, std::string_view channel_id,
                                       const UploadedFile& file);
    Outcome<ChannelView> remove_avatar(const Actor& actor, std::string_view channel_id);

  private:
    ChatContext& m_context;
};

// Group photos, like profile photos: PNG, JPEG, WebP or GIF up to this size.
inline constexpr std::size_t k_group_photo_bytes = 5 * 1024 * 1024;
inline constexpr int k_group_photo_side = 256;

} // namespace orvane::server::chat
