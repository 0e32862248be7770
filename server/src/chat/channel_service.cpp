/*
 * Runs conversations: listing and creating them, their members and admins, and the group's name,
 * archive state and photo. A change runs in one write transaction that checks the actor's right,
 * alters rows and, except for mark_read, queues an event for the people concerned. Where a view is
 * returned, channel_for builds it in that same transaction, so it already shows the change. Group
 * photos also involve the file store, which the transaction doesn't cover, so the order of file
 * and row steps matters there.
 */
#include "chat/channel_service.h"

#include "chat/access.h"
#include "chat/chat_views.h"
#include "chat/chat_work.h"
#include "core/random.h"
#include "media/image.h"

namespace orvane::server::chat {
namespace {

// Events about conversations carry just the id, while the full view goes to the actor as the
// answer. A view is built for one person, so it would not suit the other members.
nlohmann::json id_only(std::string_view channel_id) {
    return {{"id", channel_id}};
}

// Builds the conversation as this actor sees it, reading it fresh from the transaction. It must
// therefore run after the changes it should show, and the actor must still have a listing for the
// channel, or the answer is 404.
Outcome<ChannelView> channel_for(ChatTransaction& tx, std::string_view channel_id,
                                 const Actor& actor) {
    auto listing = tx.listing(channel_id, actor.id);
    if (!listing)
        return refuse(404, k_conversation_not_found);
    return channel_view(tx, std::move(*listing));
}

Outcome<ChannelView> create_direct(ChatTransaction& tx, Aftermath& after, const Actor& actor,
                                   const std::vector<std::string>& picked, Millis now) {
    std::vector<std::string> others;
    // The actor's own id is ignored, so picking yourself and Ann equals picking Ann. Repeats are
    // not merged: Ann twice counts as two people and is refused.
    for (const std::string& id : picked)
        if (id != actor.id)
            others.push_back(id);
    if (others.size() != 1)
        return refuse(400, "Pick one person to message.");
    // This check comes before the search for an existing conversation, so an old one is not opened
    // again from here with someone who has since lost chat or left the company.
    ORVANE_TRY(other, colleague(tx, others.front(), actor));
    // One conversation per pair: starting it again opens the one there is.
    if (auto existing = tx.direct_channel(actor.id, other->id))
        return channel_for(tx, *existing, actor);

    ChannelRow channel{random_id("ch_"),
                       actor.company_id,
                       ChannelType::Direct,
                       std::nullopt,
                       std::nullopt,
                       std::nullopt,
                       now};
    tx.insert_channel(channel, now);
    tx.set_direct_pair(channel.id, actor.id, other->id);
    tx.add_member(channel.id, actor.id, Admin::No);
    tx.add_member(channel.id, other->id, Admin::No);
    after.publish({actor.id, other->id}, "channel_created", id_only(channel.id));
    return channel_for(tx, channel.id, actor);
}

Outcome<ChannelView> create_group(ChatTransaction& tx, Aftermath& after, const Actor& actor,
                                  std::string name, const std::vector<std::string>& picked,
                                  Millis now) {
    if (name.empty())
        return refuse(400, "Give the group a name.");
    std::vector<std::string> others;
    for (const std::string& id : picked) {
        if (id == actor.id)
            continue;
        // One unsuitable person refuses the whole group, before anything has been inserted.
        ORVANE_TRY(person, colleague(tx, id, actor));
        others.push_back(id);
    }
    // Tested after the actor's own id has been skipped, so a list holding just the actor counts as
    // empty.
    if (others.empty())
        return refuse(400, "Add at least one member.");

    ChannelRow channel{random_id("ch_"),
                       actor.company_id,
                       ChannelType::Group,
                       std::move(name),
                       std::nullopt,
                       std::nullopt,
                       now};
    tx.insert_channel(channel, now);
    // The creator starts as the only admin; the others can be promoted later through set_admin.
    tx.add_member(channel.id, actor.id, Admin::Yes);
    for (const std::string& id : others)
        tx.add_member(channel.id, id, Admin::No);
    after.publish(tx.current_member_ids(channel.id), "channel_created", id_only(channel.id));
    return channel_for(tx, channel.id, actor);
}

bool has_admin(ChatTransaction& tx, std::string_view channel_id) {
    for (const MemberRow& member : tx.members(channel_id))
        if (member.is_admin)
            return true;
    return false;
}

// A group whose last admin left would have no one to run it: its longest-standing member
// takes over.
void keep_an_admin(ChatTransaction& tx, std::string_view channel_id) {
    // The rule relies on tx.members returning the longest-standing member first. When the last
    // member has gone there is no one to promote, and the group is left as it is.
    auto members = tx.members(channel_id);
    if (members.empty() || has_admin(tx, channel_id))
        return;
    tx.set_admin(channel_id, members.front().user_id, Admin::Yes);
}

} // namespace

Outcome<std::vector<Person>> ChannelService::colleagues(const Actor& actor) {
    // The list is filled inside the read and returned only if that read succeeded, so a failure
    // never yields a partial list.
    std::vector<Person> colleagues;
    auto done = m_context.store.read("list users", [&](ChatTransaction& tx) -> Outcome<void> {
        for (Person& person : tx.company_people(actor.company_id))
            if (person.id != actor.id && person.has_chat)
                colleagues.push_back(std::move(person));
        return {};
    });
    if (!done)
        return done.error();
    return colleagues;
}

Outcome<std::vector<ChannelView>> ChannelService::list(const Actor& actor, Archived archived) {
    return read_answer(m_context, "list conversations",
                       [&](ChatTransaction& tx) -> Outcome<std::vector<ChannelView>> {
                           std::vector<ChannelView> channels;
                           for (ChannelListing& listing : tx.channels_for(actor.id, archived))
                               channels.push_back(channel_view(tx, std::move(listing)));
                           return channels;
                       });
}

Outcome<ChannelView> ChannelService::create(const Actor& actor,
                                            const NewConversation& conversation) {
    Millis now = now_millis(m_context.clock);
    return write_then_publish(
        m_context, "create conversation",
        [&](ChatTransaction& tx, Aftermath& after) -> Outcome<ChannelView> {
            if (conversation.type == "DIRECT")
                return create_direct(tx, after, actor, conversation.member_ids, now);
            // A missing name becomes an empty one, which create_group refuses, so absent and empty
            // names get the same answer.
            if (conversation.type == "GROUP")
                return create_group(tx, after, actor, conversation.name.value_or(""),
                                    conversation.member_ids, now);
            return refuse(400, "`type` must be DIRECT or GROUP.");
        });
}

// Needs membership but not an active group, so archived conversations can be marked as read too.
// No event is published.
Outcome<void> ChannelService::mark_read(const Actor& actor, std::string_view channel_id) {
    return write_and_publish(m_context, "mark read",
                             [&](ChatTransaction& tx, Aftermath&) -> Outcome<void> {
                                 ORVANE_TRY(channel, member_channel(tx, channel_id, actor));
                                 tx.mark_read(channel_id, actor.id);
                                 return {};
                             });
}

Outcome<ChannelView> ChannelService::update(const Actor& actor, std::string_view channel_id,
                                            const ConversationChange& change) {
    Millis now = now_millis(m_context.clock);
    return write_then_publish(m_context, "update conversation",
                              [&](ChatTransaction& tx, Aftermath& after) -> Outcome<ChannelView> {
                                  // Uses admin_group and not active_admin_group, because restoring
                                  // has to work on a group that is archived. The rename below
                                  // makes the stricter check itself.
                                  ORVANE_TRY(channel, admin_group(tx, channel_id, actor));
                                  // A call does one thing or the other, and the name goes first:
                                  // with both set, only the rename happens. Without a name, an
                                  // unset `archived` counts as false and so restores the group.
                                  if (change.name) {
                                      if (auto active = require_active(*channel); !active)
                                          return active.error();
                                      if (change.name->empty())
                                          return refuse(400, "Give the group a name.");
                                      tx.set_channel_name(channel_id, *change.name);
                                  } else {
                                      const bool archived = change.archived.value_or(false);
                                      // Archiving twice keeps the first time.
                                      if (archived && !channel->archived_at)
                                          tx.set_channel_archived(channel_id, now);
                                      if (!archived)
                                          tx.set_channel_archived(channel_id, std::nullopt);
                                  }
                                  after.publish(tx.current_member_ids(channel_id),
                                                "channel_updated", id_only(channel_id));
                                  return channel_for(tx, channel_id, actor);
                              });
}

// The people are added in one transaction, so an unsuitable id refuses the call as a whole and not
// just that person.
Outcome<ChannelView> ChannelService::add_members(const Actor& actor, std::string_view channel_id,
                                                 const std::vector<std::string>& user_ids) {
    return write_then_publish(m_context, "add members",
                              [&](ChatTransaction& tx, Aftermath& after) -> Outcome<ChannelView> {
                                  ORVANE_TRY(channel, active_admin_group(tx, channel_id, actor));
                                  for (const std::string& id : user_ids) {
                                      ORVANE_TRY(person, colleague(tx, id, actor));
                                      // Existing members are skipped, so an admin named again is
                                      // not added anew as a plain member. An id listed twice is
                                      // added once, since the second look finds the row from the
                                      // first.
                                      if (!tx.member(channel_id, id))
                                          tx.add_member(channel_id, id, Admin::No);
                                  }
                                  after.publish(tx.current_member_ids(channel_id),
                                                "members_updated", id_only(channel_id));
                                  return channel_for(tx, channel_id, actor);
                              });
}

// Covers both leaving and being removed, told apart by whether user_id is the actor's own. The two
// cases need different rights, but share the steps after the checks.
Outcome<void> ChannelService::remove_member(const Actor& actor, std::string_view channel_id,
                                            std::string_view user_id) {
    return write_and_publish(
        m_context, "remove member", [&](ChatTransaction& tx, Aftermath& after) -> Outcome<void> {
            bool leaving = user_id == actor.id;
            // A member may always leave, archived or not; removing others is for admins.
            ORVANE_TRY(channel, leaving ? member_channel(tx, channel_id, actor)
                                        : admin_group(tx, channel_id, actor));
            // This is reached for a direct conversation only when leaving; for removing someone
            // else, admin_group has already refused it.
            if (channel->type != ChannelType::Group)
                return refuse(400, "You can't leave a direct conversation.");
            if (!leaving) {
                if (auto active = require_active(*channel); !active)
                    return active.error();
            }
            // When leaving, member_channel has already proved the membership, so this matters for
            // removing others.
            if (!tx.member(channel_id, user_id))
                return refuse(404, "That person is not in this group.");
            // The audience is read before the removal, so that the person who goes is told as
            // well. Read afterwards, it would miss them.
            std::vector<std::string> told = tx.current_member_ids(channel_id);
            tx.remove_member(channel_id, user_id);
            // Runs after the removal, so the check for an admin looks at those who remain. If the
            // sole admin of three leaves, the first of the other two is promoted.
            keep_an_admin(tx, channel_id);
            after.publish(std::move(told), "members_updated", id_only(channel_id));
            return {};
        });
}

Outcome<ChannelView> ChannelService::set_admin(const Actor& actor, std::string_view channel_id,
                                               std::string_view user_id, bool is_admin) {
    return write_then_publish(
        m_context, "set admin", [&](ChatTransaction& tx, Aftermath& after) -> Outcome<ChannelView> {
            ORVANE_TRY(channel, active_admin_group(tx, channel_id, actor));
            if (!tx.member(channel_id, user_id))
                return refuse(404, "That person is not in this group.");
            tx.set_admin(channel_id, user_id, is_admin ? Admin::Yes : Admin::No);
            // The change is made first and the result tested, which covers the sole admin giving
            // up the role without a separate count. It depends on an error from this callback
            // discarding the write above.
            if (!has_admin(tx, channel_id))
                return refuse(409, "A group needs at least one admin.");
            after.publish(tx.current_member_ids(channel_id), "members_updated",
                          id_only(channel_id));
            return channel_for(tx, channel_id, actor);
        });
}

// Runs from cheap checks to costly ones: size, then format, then the right, and only then the
// image work. The file is stored before the row names it, and the old photo goes last.
Outcome<ChannelView> ChannelService::upload_avatar(const Actor& actor, std::string_view channel_id,
                                                   const UploadedFile& file) {
    if (file.content.size() > k_group_photo_bytes)
        return refuse(413, "The photo must be 5 MB or smaller.");
    auto bytes = file.content.read();
    if (!bytes)
        return bytes.error();
    if (!sniff_image_format(*bytes))
        return refuse(415, "The photo must be a PNG, JPEG, WebP or GIF image.");
    // Check the right before spending time on the image.
    auto allowed =
        read_answer(m_context, "group photo right", [&](ChatTransaction& tx) -> Outcome<void> {
            // This runs in a read of its own, so that no write transaction stays open while the
            // image is converted.
            ORVANE_TRY(channel, active_admin_group(tx, channel_id, actor));
            return {};
        });
    if (!allowed)
        return allowed.error();
    auto square = square_avatar_webp(*bytes, k_group_photo_side);
    if (!square)
        return square.error();
    auto stored = m_context.files.put(*square, "webp");
    if (!stored)
        return stored.error();

    std::optional<std::string> replaced;
    auto view =
        write_then_publish(m_context, "set group photo",
                           [&](ChatTransaction& tx, Aftermath& after) -> Outcome<ChannelView> {
                               // The right is checked again because it may have changed since the
                               // first look, for example if the actor was demoted or the group
                               // archived during the conversion.
                               ORVANE_TRY(channel, active_admin_group(tx, channel_id, actor));
                               // The old name is only noted here. Deleting the file inside the
                               // transaction would leave the row pointing at nothing if the write
                               // then failed.
                               replaced = channel->avatar_file;
                               tx.set_channel_avatar(channel_id, *stored);
                               after.publish(tx.current_member_ids(channel_id), "channel_updated",
                                             id_only(channel_id));
                               return channel_for(tx, channel_id, actor);
                           });
    if (!view) {
        // The row still names the old photo, so the new file is the one to drop.
        m_context.files.remove(*stored);
        return view;
    }
    if (replaced)
        m_context.files.remove(*replaced);
    return view;
}

Outcome<ChannelView> ChannelService::remove_avatar(const Actor& actor,
                                                   std::string_view channel_id) {
    std::optional<std::string> replaced;
    auto view =
        write_then_publish(m_context, "remove group photo",
                           [&](ChatTransaction& tx, Aftermath& after) -> Outcome<ChannelView> {
                               ORVANE_TRY(channel, active_admin_group(tx, channel_id, actor));
                               replaced = channel->avatar_file;
                               tx.set_channel_avatar(channel_id, std::nullopt);
                               after.publish(tx.current_member_ids(channel_id), "channel_updated",
                                             id_only(channel_id));
                               return channel_for(tx, channel_id, actor);
                           });
    // The old file goes only after the row has stopped naming it. A group without a photo succeeds
    // as well, with nothing to delete.
    if (view && replaced)
        m_context.files.remove(*replaced);
    return view;
}

} // namespace orvane::server::chat
