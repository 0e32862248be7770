/*
 * Carries out company administration on behalf of an actor whose rights were checked by the
 * caller. Each method does its checks and writes inside one store transaction, with the actor's
 * company id limiting what it can reach, and copies results out through captured variables because
 * the transaction itself answers just success or refusal. Effects outside the store, such as
 * ending live connections, waking the removal scheduler and sending mail, come after the write has
 * succeeded. A refusal returns early through ORVANE_TRY, so those effects don't happen.
 */
#include "company/company_service.h"

#include "company/company_json.h"
#include "company/editable_roles.h"
#include "core/iso_time.h"
#include "core/log.h"
#include "core/random.h"
#include "core/roles.h"

#include <algorithm>

namespace orvane::server::company {

namespace {

constexpr const char* k_super_admin_fixed = "Super Admins can't be changed or removed here.";

// A member of the actor's company; 404 for anyone else's, so ids of another company reveal
// nothing.
Outcome<MemberRow> administered_member(CompanyAdminTransaction& tx, const SessionUser& actor,
                                       std::string_view member_id) {
    auto member = tx.member(member_id);
    if (!member || member->company_id != actor.company_id)
        return refuse(404, k_member_not_found);
    return *member;
}

// Chat needs the company to have the module first; then a role with every module passes, and
// another role needs it in its access list. Reading through `tx` lets callers ask again after a
// change in the same transaction.
bool opens_chat(CompanyAdminTransaction& tx, std::string_view company_id, std::string_view role) {
    const auto modules = tx.company_modules(company_id);
    if (std::find(modules.begin(), modules.end(), k_team_chat) == modules.end())
        return false;
    if (has_every_module(role))
        return true;
    const auto access = tx.access(company_id);
    const auto found = access.find(role);
    return found != access.end() && std::find(found->second.begin(), found->second.end(),
                                              k_team_chat) != found->second.end();
}

// Refuses taking the company's last Company Admin away, which would lock it out.
Outcome<void> keep_an_admin(CompanyAdminTransaction& tx, const MemberRow& member) {
    // Callers run this inside the write transaction that makes their change or checks the removal.
    // Members with other roles pass without a count.
    if (member.role == k_company_admin && tx.staying_admins(member.company_id, member.id) == 0)
        return refuse(409, k_last_admin);
    return {};
}

std::string date_text(TimePoint time) {
    // The first ten characters of the ISO form are the date, YYYY-MM-DD; the time of day is cut
    // off.
    return to_iso8601(time).substr(0, 10);
}

} // namespace

Outcome<std::vector<MemberRow>> CompanyService::members(const SessionUser& actor) {
    std::vector<MemberRow> members;
    ORVANE_TRY(read, m_context.store.read("list members", [&](CompanyAdminTransaction& tx) {
        members = tx.members(actor.company_id);
        return Outcome<void>();
    }));
    return members;
}

Outcome<MemberRow> CompanyService::change_role(const SessionUser& actor, std::string_view member_id,
                                               std::string_view role) {
    MemberRow changed;
    bool loses_chat = false;
    ORVANE_TRY(written, m_context.store.write("change role", [&](CompanyAdminTransaction& tx) {
        auto member = administered_member(tx, actor, member_id);
        // Each return is spelled as Outcome<void> because a lambda without a declared return type
        // needs the same type at every return.
        if (!member)
            return Outcome<void>(member.error());
        if (member->role == k_super_admin)
            return Outcome<void>(refuse(403, k_super_admin_fixed));
        // Someone who is given Company Admin, or keeps it, can't leave the company without one, so
        // the count is skipped.
        if (role != k_company_admin)
            if (auto kept = keep_an_admin(tx, *member); !kept)
                return kept;
        // Compares the old role with the new one, so it must run before member->role is
        // overwritten below. Moving between two roles that both open chat leaves this false.
        loses_chat = opens_chat(tx, member->company_id, member->role) &&
                     !opens_chat(tx, member->company_id, role);
        tx.set_role(member->id, role);
        // The copy is brought in line with the store, so the answer shows the new role without a
        // second read.
        member->role = role;
        changed = *member;
        return Outcome<void>();
    }));
    // Done after the write: ended earlier, a connection could come back while the old role was
    // still stored.
    if (loses_chat)
        m_context.live.end_user(member_id);
    return changed;
}

Outcome<Removal> CompanyService::remove(const SessionUser& actor, std::string_view member_id,
                                        std::optional<TimePoint> scheduled_for) {
    const TimePoint now = m_context.clock.now();
    // A time equal to `now` is refused too. The check needs no stored data, so it comes before the
    // transaction.
    if (scheduled_for && *scheduled_for <= now)
        return refuse(400, "Pick a removal date in the future.");
    Removal removal;
    ORVANE_TRY(written, m_context.store.write("remove member", [&](CompanyAdminTransaction& tx) {
        auto member = administered_member(tx, actor, member_id);
        if (!member)
            return Outcome<void>(member.error());
        if (member->role == k_super_admin)
            return Outcome<void>(refuse(403, k_super_admin_fixed));
        if (auto kept = keep_an_admin(tx, *member); !kept)
            return kept;
        // For a removal now, this transaction just checks that it is allowed; remove_now does the
        // work afterwards. For a later one, the time is stored here and the updated row becomes
        // the answer.
        if (scheduled_for) {
            tx.set_scheduled_removal(member->id, scheduled_for);
            member->scheduled_removal_at = scheduled_for;
            removal.scheduled = *member;
        }
        return Outcome<void>();
    }));
    if (scheduled_for) {
        // Woken after the write, when the new time is already in the store for it to find.
        m_context.removals.wake();
        return removal;
    }
    // Uses the `now` taken at the top. `removal` is still empty, which tells the caller that the
    // member is gone rather than scheduled.
    ORVANE_TRY(removed, m_context.removals.remove_now({std::string(member_id)}, now));
    return removal;
}

Outcome<MemberRow> CompanyService::cancel_removal(const SessionUser& actor,
                                                  std::string_view member_id) {
    MemberRow cancelled;
    ORVANE_TRY(written, m_context.store.write("cancel removal", [&](CompanyAdminTransaction& tx) {
        auto member = administered_member(tx, actor, member_id);
        if (!member)
            return Outcome<void>(member.error());
        // Clearing is harmless when nothing was scheduled: the member comes back unchanged, so
        // cancelling twice succeeds both times.
        tx.set_scheduled_removal(member->id, std::nullopt);
        member->scheduled_removal_at.reset();
        cancelled = *member;
        return Outcome<void>();
    }));
    m_context.removals.wake();
    return cancelled;
}

Outcome<InviteListing> CompanyService::invites(const SessionUser& actor) {
    InviteListing listing{{}, m_context.clock.now()};
    ORVANE_TRY(read, m_context.store.read("list invites", [&](CompanyAdminTransaction& tx) {
        listing.invites = tx.invites(actor.company_id);
        return Outcome<void>();
    }));
    return listing;
}

Outcome<InviteRow> CompanyService::invite(const SessionUser& actor, const NewInvite& request) {
    const std::string& email = request.email;
    const std::string& role = request.role;
    const TimePoint now = m_context.clock.now();
    // Built once, before the transaction, so the row that is stored, the date in the mail and the
    // answer all agree. The expiry is counted from the same `now` that the checks below use.
    InviteRow invite{random_id("inv_"),
                     actor.company_id,
                     email,
                     role,
                     actor.id,
                     now,
                     now + m_context.invite_lifetime,
                     request.full_name};
    std::string company_name;
    ORVANE_TRY(written, m_context.store.write("invite", [&](CompanyAdminTransaction& tx) {
        if (const auto company = tx.company_of_email(email)) {
            if (*company == actor.company_id)
                return Outcome<void>(
                    refuse(409, "Someone with that email address is already in your company."));
            return Outcome<void>(
                refuse(409, "Someone with that email address already belongs to another company."));
        }
        // A pending invite blocks a new one, while an expired one is deleted to make room.
        // Expiring exactly at `now` counts as expired here.
        if (const auto earlier = tx.invite_for(actor.company_id, email)) {
            if (earlier->expires_at > now)
                return Outcome<void>(refuse(409, "An invite to that address is already pending."));
            tx.delete_invite(earlier->id);
        }
        // The first invitation stands until it is used, revoked or expires: a second company
        // cannot take the person over by inviting them later.
        if (tx.invited_elsewhere(actor.company_id, email, now))
            return Outcome<void>(refuse(409, k_invited_elsewhere));
        // Fetched inside the transaction but used after it, so the mail goes out without holding
        // the write open.
        company_name = tx.company_name(actor.company_id);
        tx.insert_invite(invite);
        return Outcome<void>();
    }));

    auto sent = m_context.mailer.send(MailMessage{
        email, "You're invited to " + company_name + " on Orvane Chat",
        "Hi,\n\nYou have been invited to join " + company_name + " on Orvane Chat as " +
            role_label(role) + ".\n\nTo accept, open Orvane Chat and sign in with this address (" +
            email + ") before " + date_text(invite.expires_at) +
            ". We will mail you a sign-in code.\n\nIf you did not expect this, you can ignore "
            "this mail.",
        ""});
    if (!sent) {
        // An invitation nobody was told about is no invitation.
        auto undone = m_context.store.write("undo invite", [&](CompanyAdminTransaction& tx) {
            // The first write has already been committed, so taking the invite back needs a
            // transaction of its own.
            tx.delete_invite(invite.id);
            return Outcome<void>();
        });
        // The caller gets the same 502 either way; the logged id lets the row that stayed behind
        // be found.
        if (!undone)
            log_line("an invite whose mail failed could not be withdrawn: " + invite.id);
        return refuse(502, "The invitation mail could not be sent. Please try again.");
    }
    return invite;
}

Outcome<void> CompanyService::revoke_invite(const SessionUser& actor, std::string_view invite_id) {
    ORVANE_TRY(written, m_context.store.write("revoke invite", [&](CompanyAdminTransaction& tx) {
        const auto invite = tx.invite(invite_id);
        // An invite of another company answers the same 404 as an unknown id. Expired ones can be
        // revoked as well, since the expiry is not looked at.
        if (!invite || invite->company_id != actor.company_id)
            return Outcome<void>(refuse(404, k_invite_not_found));
        tx.delete_invite(invite->id);
        return Outcome<void>();
    }));
    return {};
}

Outcome<ModuleAccess> CompanyService::module_access(const SessionUser& actor) {
    ModuleAccess answer;
    ORVANE_TRY(read, m_context.store.read("module access", [&](CompanyAdminTransaction& tx) {
        // Both are read in one transaction, so the modules and the access belong to the same
        // state.
        answer = {tx.company_modules(actor.company_id), tx.access(actor.company_id)};
        return Outcome<void>();
    }));
    return answer;
}

Outcome<ModuleAccess> CompanyService::save_module_access(const SessionUser& actor,
                                                         const std::vector<AccessChange>& changes) {
    ModuleAccess saved;
    std::vector<std::string> lost_chat;
    ORVANE_TRY(
        written, m_context.store.write("save module access", [&](CompanyAdminTransaction& tx) {
            const auto modules = tx.company_modules(actor.company_id);
            std::vector<std::string> had_chat;
            // Notes which roles open chat before anything is changed; after the loop below, that
            // can no longer be read.
            for (const std::string_view role : editable_roles())
                if (opens_chat(tx, actor.company_id, role))
                    had_chat.emplace_back(role);
            for (const AccessChange& change : changes) {
                // An unknown module refuses the whole request, even when earlier entries have
                // already been set in this transaction.
                if (std::find(modules.begin(), modules.end(), change.module) == modules.end())
                    return Outcome<void>(
                        refuse(400, "Your company has no module " + change.module + "."));
                tx.set_access(actor.company_id, change.role, change.module, change.allowed);
            }
            // Only the states before and after the full list are compared. If one entry takes chat
            // from a role and a later one gives it back, nobody is disconnected; if it stays off,
            // every member with that role is collected.
            for (const std::string& role : had_chat)
                if (!opens_chat(tx, actor.company_id, role))
                    for (const MemberRow& member : tx.members(actor.company_id))
                        if (member.role == role)
                            lost_chat.push_back(member.id);
            saved = {modules, tx.access(actor.company_id)};
            return Outcome<void>();
        }));
    // Their open connections end now; reconnecting is refused without chat.
    for (const std::string& id : lost_chat)
        m_context.live.end_user(id);
    return saved;
}

} // namespace orvane::server::company
