#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace orvane::server::chat {

// Times inside chat are milliseconds since the epoch; replies turn them into ISO texts.
using Millis = std::int64_t;

enum class ChannelType { Direct, Group };

// A person as chat sees them.
struct Person {
    std::string id;
    std::string company_id;
    std::string full_name;
    std::string email;
    std::string role;
    std::optional<std::string> avatar_file;
    bool has_chat = false; // the TEAM_CHAT module is open to them
};

struct ChannelRow {
    std::string id;
    std::string company_id;
    ChannelType type = ChannelType::Group;
    std::optional<std::string> name;
    std::optional<std::string> avatar_file;
    std::optional<Millis> archived_at;
    Millis created_at = 0;
};

struct MemberRow {
    std::string user_id;
    std::string full_name;
    std::optional<std::string> avatar_file;
    bool is_admin = false;
};

struct MessageRow {
    std::int64_t seq = 0; // order within the whole store
    std::string id;
    std::string channel_id;
    std::string author_id;
    std::string author_name;
    std::optional<std::string> author_avatar_file;
    std::optional<std::string> body;
    Millis created_at = 0;
    std::optional<Millis> edited_at;
};

// One stored file; several attachments may show it.
struct StoredFile {
    std::string id;
    std::string company_id;
    std::string owner_id;
    std::string file_name;
    std::string mime_type;
    std::int64_t size_bytes = 0;
    std::string stored_name; // FileStore name, also what the file's address is made of
    Millis created_at = 0;
};

// Where an attachment lives: uploaded and waiting to be sent, kept in its owner's Library
// only, or sent in a conversation.
enum class AttachmentPlace { Pending, Library, Message };

struct AttachmentRow {
    std::string id;
    StoredFile file;
    AttachmentPlace place = AttachmentPlace::Pending;
    std::optional<std::string> message_id;
    std::optional<std::string> channel_id;
    std::string shared_by;
    std::string shared_by_name;
    Millis created_at = 0;
};

} // namespace orvane::server::chat
