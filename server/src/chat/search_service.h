#pragma once

#include <optional>
#include <string_view>

#include <vector>

#include "chat/chat_context.h"
#include "chat/chat_views.h"

namespace orvane::server::chat {

// Search results come in pages of this many.
inline constexpr std::size_t k_search_page = 20;

struct SearchRequest {
    std::optional<std::string_view> text;       // what the person typed
    std::optional<std::string_view> channel_id; // only this conversation
    std::optional<std::string_view> before;     // id of the last result held
};

struct SearchPage {
    std::vector<SearchHit> results;
    bool has_more = false;
};

// Finds messages by their words, or by their attachments' names, in the conversations the
// user is a member of now, newest first.
class SearchService {
  public:
    explicit SearchService(ChatContext& context) : m_context(context) {}

    Outcome<SearchPage> search(const Actor& actor, const SearchRequest& request);

  private:
    ChatContext& m_context;
};

} // namespace orvane::server::chat
