/*
 * Turns chat records and views into the JSON the client reads. The builders nest: a conversation
 * holds its members and last message, a message holds its attachments, and search hits and library
 * items build on those, so a key changed in an inner builder changes in the outer ones too. Stored
 * file names go out only through the caller's `file_url`, and a missing optional value goes out as
 * null with its key kept.
 */
#include "chat/chat_json.h"

#include <chrono>

#include "core/iso_time.h"

namespace orvane::server::chat {
namespace {

nlohmann::json optional_url(const std::optional<std::string>& stored_name,
                            const FileUrl& file_url) {
    if (!stored_name)
        return nullptr;
    return file_url(*stored_name);
}

// An empty optional becomes JSON null, while a present but empty string stays a string, so the
// client can tell the two apart.
template <typename T> nlohmann::json or_null(const std::optional<T>& value) {
    if (!value)
        return nullptr;
    return *value;
}

} // namespace

// Counts `millis` from the epoch of system_clock, so 1500 is one and a half seconds after it.
std::string iso_time(Millis millis) {
    return to_iso8601(std::chrono::system_clock::time_point(std::chrono::milliseconds(millis)));
}

nlohmann::json user_json(const Person& person, const FileUrl& file_url) {
    // The braces make an object, not an array, because each entry is a pair that starts with a
    // string.
    return {{"id", person.id},
            {"fullName", person.full_name},
            {"email", person.email},
            {"avatarUrl", optional_url(person.avatar_file, file_url)}};
}

nlohmann::json member_json(const MemberRow& member, const FileUrl& file_url) {
    return {{"id", member.user_id},
            {"fullName", member.full_name},
            {"avatarUrl", optional_url(member.avatar_file, file_url)},
            {"isAdmin", member.is_admin}};
}

nlohmann::json attachment_json(const AttachmentRow& attachment, const FileUrl& file_url) {
    return {{"id", attachment.id},
            {"fileName", attachment.file.file_name},
            {"mimeType", attachment.file.mime_type},
            {"sizeBytes", attachment.file.size_bytes},
            {"fileUrl", file_url(attachment.file.stored_name)}};
}

nlohmann::json library_item_json(const AttachmentRow& attachment, const FileUrl& file_url) {
    // Starts from the plain attachment, so a key added there reaches library items as well.
    nlohmann::json item = attachment_json(attachment, file_url);
    item["createdAt"] = iso_time(attachment.created_at);
    item["channelId"] = or_null(attachment.channel_id);
    item["sharedBy"] = {{"id", attachment.shared_by}, {"fullName", attachment.shared_by_name}};
    return item;
}

nlohmann::json message_json(const MessageView& view, const FileUrl& file_url) {
    const MessageRow& message = view.message;
    // Made as an array from the start: a default JSON value is null, and a message without
    // attachments must give an empty list.
    nlohmann::json attachments = nlohmann::json::array();
    for (const AttachmentRow& attachment : view.attachments)
        attachments.push_back(attachment_json(attachment, file_url));
    // Both branches of `editedAt` are JSON values because the conditional needs one common type;
    // the default one is null.
    return {{"id", message.id},
            {"channelId", message.channel_id},
            {"author",
             {{"id", message.author_id},
              {"fullName", message.author_name},
              {"avatarUrl", optional_url(message.author_avatar_file, file_url)}}},
            {"body", or_null(message.body)},
            {"attachments", std::move(attachments)},
            {"createdAt", iso_time(message.created_at)},
            {"editedAt",
             message.edited_at ? nlohmann::json(iso_time(*message.edited_at)) : nlohmann::json()}};
}

nlohmann::json channel_json(const ChannelView& view, const FileUrl& file_url) {
    const ChannelRow& channel = view.listing.channel;
    nlohmann::json members = nlohmann::json::array();
    for (const MemberRow& member : view.members)
        members.push_back(member_json(member, file_url));
    // A type other than Direct goes out as GROUP, so a new ChannelType needs its own case here.
    return {{"id", channel.id},
            {"type", channel.type == ChannelType::Direct ? "DIRECT" : "GROUP"},
            {"name", or_null(channel.name)},
            {"avatarUrl", optional_url(channel.avatar_file, file_url)},
            {"members", std::move(members)},
            {"unreadCount", view.listing.unread_count},
            {"lastMessage",
             view.last_message ? message_json(*view.last_message, file_url) : nlohmann::json()},
            {"archivedAt", channel.archived_at ? nlohmann::json(iso_time(*channel.archived_at))
                                               : nlohmann::json()},
            {"isAdmin", view.listing.is_admin},
            {"createdAt", iso_time(channel.created_at)}};
}

nlohmann::json search_hit_json(const SearchHit& hit, const FileUrl& file_url) {
    nlohmann::json ranges = nlohmann::json::array();
    for (const MatchRange& range : hit.ranges)
        ranges.push_back({{"start", range.start}, {"end", range.end}});
    return {{"message", message_json(hit.message, file_url)}, {"ranges", std::move(ranges)}};
}

} // namespace orvane::server::chat
