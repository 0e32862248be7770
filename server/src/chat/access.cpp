/*
 * Holds the checks that chat operations run before they touch a conversation. They build on each
 * other: active_admin_group adds the archive check to admin_group, which adds type and admin
 * checks to member_channel. Those working on a transaction should share it with the change they
 * guard, so that both see the same rows.
 */
#include "chat/access.h"

namespace orvane::server::chat {

Outcome<void> require_chat(ChatStore& store, std::string_view user_id) {
    return store.read("chat access", [&](ChatTransaction& tx) -> Outcome<void> {
        auto person = tx.person(user_id);
        if (!person || !person->has_chat)
            return refuse(403, k_chat_not_enabled);
        return {};
    });
}

Outcome<ChannelRow> member_channel(ChatTransaction& tx, std::string_view channel_id,
                                   const Actor& actor) {
    auto channel = tx.channel(channel_id);
    // An unknown id, another company's channel and a missing membership give the same answer on
    // purpose.
    if (!channel || channel->company_id != actor.company_id || !tx.member(channel_id, actor.id))
        return refuse(404, k_conversation_not_found);
    return *channel;
}

Outcome<ChannelRow> admin_group(ChatTransaction& tx, std::string_view channel_id,
                                const Actor& actor) {
    auto channel = member_channel(tx, channel_id, actor);
    if (!channel)
        return channel;
    if (channel->type != ChannelType::Group)
        return refuse(400, "Direct conversations have no group settings.");
    // The membership can be dereferenced because member_channel has just found it in this
    // transaction.
    if (!tx.member(channel_id, actor.id)->is_admin)
        return refuse(403, "Only group admins can do that.");
    return channel;
}

Outcome<void> require_active(const ChannelRow& channel) {
    if (channel.archived_at)
        return refuse(409, "This group is archived.");
    return {};
}

Outcome<ChannelRow> active_admin_group(ChatTransaction& tx, std::string_view channel_id,
                                       const Actor& actor) {
    auto channel = admin_group(tx, channel_id, actor);
    if (!channel)
        return channel;
    // Being archived is tested last, so someone who is not an admin learns of the missing right
    // first.
    if (auto active = require_active(*channel); !active)
        return active.error();
    return channel;
}

Outcome<Person> colleague(ChatTransaction& tx, std::string_view user_id, const Actor& actor) {
    auto person = tx.person(user_id);
    if (!person || person->company_id != actor.company_id || !person->has_chat)
        return refuse(400, "Someone you picked can't be added to chat.");
    return *person;
}

} // namespace orvane::server::chat
