#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "chat/chat_context.h"

namespace orvane::server::chat {

inline constexpr std::size_t k_library_page = 30;

struct LibraryRequest {
    std::optional<std::string_view> kind;   // "image" or "file"
    std::optional<std::string_view> search; // part of the file name
    std::optional<std::string_view> before; // `createdAt` of the last item held
};

struct LibraryPage {
    std::vector<AttachmentRow> items;
    bool has_more = false;
};

// The files a user can see, newest first: everything sent in their conversations and
// their own uploads that are not shared yet.
class LibraryService {
  public:
    explicit LibraryService(ChatContext& context) : m_context(context) {}

    Outcome<LibraryPage> list(const Actor& actor, const LibraryRequest& request);

  private:
    ChatContext& m_context;
};

} // namespace orvane::server::chat
