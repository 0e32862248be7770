/*
 * Reads JSON request bodies into the plain values that the chat services take. Each reader goes
 * through its fields in turn and stops at the first refusal, so the caller gets either a complete
 * value or one error. The checks here need only the body; the store and the actor play no part, so
 * whether an id exists or may be used is not settled by these readers.
 */
#include "chat/chat_requests.h"

#include "chat/attachment_service.h"
#include "chat/message_service.h"
#include "core/utf8.h"
#include "http/body_members.h"

#include <algorithm>

namespace orvane::server::chat {

namespace {

// A missing or null `attachments` means none. Repeated ids are dropped and the first places kept:
// a, b, a gives a, b.
Outcome<std::vector<std::string>> attachment_ids(const nlohmann::json& body) {
    std::vector<std::string> ids;
    auto found = body.find("attachments");
    if (found == body.end() || found->is_null())
        return ids;
    Refusal malformed = refuse(400, "`attachments` must be a list of uploaded attachments.");
    if (!found->is_array())
        return malformed;
    for (const nlohmann::json& item : *found) {
        // `contains` has to come before the lookup, because `[]` on a const JSON object must not
        // be asked for a key it lacks.
        if (!item.is_object() || !item.contains("id") || !item["id"].is_string())
            return malformed;
        std::string id = item["id"].get<std::string>();
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(std::move(id));
    }
    return ids;
}

} // namespace

Outcome<NewConversation> read_new_conversation(const nlohmann::json& body) {
    ORVANE_TRY(type, trimmed_string(body, "type"));
    ORVANE_TRY(name, trimmed_string(body, "name"));
    ORVANE_TRY(picked, string_ids(body, "memberIds"));
    return NewConversation{type->value_or(""), std::move(*name), std::move(*picked)};
}

Outcome<ConversationChange> read_conversation_change(const nlohmann::json& body) {
    ORVANE_TRY(name, trimmed_string(body, "name"));
    const bool has_archived = body.contains("archived");
    // Without the key, false only fills the variable and is never used. `has_archived` decides, so
    // a body with `archived` set to false still counts as a change.
    ORVANE_TRY(archived, has_archived ? required_bool(body, "archived") : Outcome<bool>(false));
    if (*name && has_archived)
        return refuse(400, "Change the name or the archive state, not both.");
    if (!*name && !has_archived)
        return refuse(400, "Nothing to change.");
    if (*name)
        return ConversationChange{std::move(*name), std::nullopt};
    return ConversationChange{std::nullopt, *archived};
}

Outcome<std::vector<std::string>> read_new_members(const nlohmann::json& body) {
    ORVANE_TRY(picked, string_ids(body, "userIds"));
    if (picked->empty())
        return refuse(400, "Pick someone to add.");
    return std::move(*picked);
}

Outcome<bool> read_admin_flag(const nlohmann::json& body) {
    return required_bool(body, "isAdmin");
}

Outcome<std::optional<std::string>> read_message_edit(const nlohmann::json& body) {
    auto text = trimmed_string(body, "body");
    // A refusal from `trimmed_string` skips this check and is returned as it is, and so is an
    // absent text.
    if (text && *text && utf16_length(**text) > k_message_max_length)
        return refuse(400, k_message_too_long);
    return text;
}

Outcome<MessageDraft> read_message(const nlohmann::json& body) {
    // Reads the text as an edit does, so sending and editing keep the same length limit.
    ORVANE_TRY(text, read_message_edit(body));
    ORVANE_TRY(attachments, attachment_ids(body));
    return MessageDraft{std::move(*text), std::move(*attachments)};
}

Outcome<Share> read_share(const nlohmann::json& body) {
    ORVANE_TRY(channel_ids, string_ids(body, "channelIds"));
    // The sentence spells the limit out, so it must change together with `k_share_max_channels`.
    if (channel_ids->empty() || channel_ids->size() > k_share_max_channels)
        return refuse(400, "Pick between 1 and 20 conversations.");
    ORVANE_TRY(note, trimmed_string(body, "body"));
    if (*note && utf16_length(**note) > k_share_max_body)
        return refuse(400, "The message can be at most 4000 characters.");
    return Share{std::move(*channel_ids), std::move(*note)};
}

} // namespace orvane::server::chat
