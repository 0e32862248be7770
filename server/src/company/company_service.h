#pragma once

#include "company/company_requests.h"
#include "company/removal_scheduler.h"
#include "core/mailer.h"
#include "http/authenticator.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::server::company {

struct CompanyContext {
    CompanyAdminStore& store;
    LiveConnections& live;
    Mailer& mailer;
    RemovalScheduler& removals;
    const Clock& clock;
    std::chrono::hours invite_lifetime;
};

// What a removal did: a removal for later answers the member as scheduled; one for now
// answers none.
struct Removal {
    std::optional<MemberRow> scheduled;
};

// The company's invitations as of `now`, which tells pending ones from expired ones.
struct InviteListing {
    std::vector<InviteRow> invites;
    TimePoint now;
};

// The modules the company has and which editable role opens which.
struct ModuleAccess {
    std::vector<std::string> modules;
    AccessMap access;
};

// Members, roles, removals, invitations and module access of the actor's company. Every
// method answers what it did, or a refusal a person can read. The caller has checked that the
// actor administers their company.
class CompanyService {
  public:
    explicit CompanyService(CompanyContext context) : m_context(context) {}

    Outcome<std::vector<MemberRow>> members(const SessionUser& actor);
    Outcome<MemberRow> change_role(const SessionUser& actor, std::string_view member_id,
                                   std::string_view role);
    // Now, or at `scheduled_for`, which must be in the future.
    Outcome<Removal> remove(const SessionUser& actor, std::string_view member_id,
                            std::optional<TimePoint> scheduled_for);
    Outcome<MemberRow> cancel_removal(const SessionUser& actor, std::string_view member_id);
    Outcome<InviteListing> invites(const SessionUser& actor);
    // Mails the invitation; answers it as stored.
    Outcome<InviteRow> invite(const SessionUser& actor, const NewInvite& invite);
    Outcome<void> revoke_invite(const SessionUser& actor, std::string_view invite_id);
    Outcome<ModuleAccess> module_access(const SessionUser& actor);
    // Applies every change in one transaction, or none.
    Outcome<ModuleAccess> save_module_access(const SessionUser& actor,
                                             const std::vector<AccessChange>& changes);

  private:
    CompanyContext m_context;
};

inline constexpr const char* k_member_not_found = "Member not found.";
inline constexpr const char* k_invite_not_found = "Invite not found.";
inline constexpr const char* k_invited_elsewhere =
    "Another company has already invited that address. Ask them to revoke their invite, or try "
    "again once it has expired.";
inline constexpr const char* k_last_admin =
    "Your company needs at least one Company Admin. Make someone else a Company Admin first.";

} // namespace orvane::server::company
