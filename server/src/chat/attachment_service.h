#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "chat/chat_context.h"
#include "chat/chat_requests.h"
#include "chat/chat_views.h"
#include "chat/failed_previews.h"
#include "http/reply_body.h"
#include "http/uploaded_file.h"

namespace orvane::server::chat {

enum class UploadTarget { Chat, Library };

// A stored file as a download or preview reply carries it.
struct FileDownload {
    ReplyContent content;
    std::string mime_type;
    std::string download_name;
};

// Share at most this many conversations at once, with a note of at most this length
// (counted as the client counts: UTF-16 units).
inline constexpr std::size_t k_share_max_channels = 20;
inline constexpr std::size_t k_share_max_body = 4000;

// Attachments: uploads (checked by type, content and the role's size limit; images become
// WebP), sharing, removal everywhere, downloads and previews.
class AttachmentService {
  public:
    explicit AttachmentService(ChatContext& context) : m_context(context) {}

    // The stored attachment, in the chat's pending uploads or in the Library. The received
    // file is moved into storage.
    Outcome<AttachmentRow> upload(const Actor& actor, UploadedFile& file, UploadTarget target);
    // The messages sent, one per conversation.
    Outcome<std::vector<MessageView>> share(const Actor& actor, std::string_view attachment_id,
                                            const Share& share);
    // The file removed, from every message that showed it.
    Outcome<StoredFile> remove(const Actor& actor, std::string_view attachment_id);
    Outcome<FileDownload> download(const Actor& actor, std::string_view attachment_id);
    // PDFs preview as themselves and presentations as PDFs made from them (kept for next
    // time); nothing else has a preview (404), nor has a presentation that cannot be
    // converted (not tried again while the service runs).
    Outcome<FileDownload> preview(const Actor& actor, std::string_view attachment_id);

  private:
    Outcome<StoredFile> visible_file(const Actor& actor, std::string_view attachment_id);

    ChatContext& m_context;
    FailedPreviews m_failed_previews;
};

// Stored images are WebP: "holiday.photo.png" downloads as "holiday.photo.webp".
std::string download_name(std::string_view file_name, std::string_view mime_type);

} // namespace orvane::server::chat
