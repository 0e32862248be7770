#pragma once

#include "company/removal_scheduler.h"
#include "core/mailer.h"
#include "http/authenticator.h"

#include <chrono>
#include <nlohmann/json.hpp>

namespace orvane::server::company {

struct CompanyContext {
    CompanyAdminStore& store;
    LiveConnections& live;
    Mailer& mailer;
    RemovalScheduler& removals;
    const Clock& clock;
    std::chrono::hours invite_lifetime;
};

// Members, roles, removals, invitations and module access of the actor's company. Every
// method answers the JSON the client reads, or a refusal a person can read. The caller has
// checked that the actor administers their company.
class CompanyService {
  public:
    explicit CompanyService(CompanyContext context) : m_context(context) {}

    Outcome<nlohmann::json> members(const SessionUser& actor);
    Outcome<nlohmann::json> change_role(const SessionUser& actor, std::string_view member_id,
                                        const nlohmann::json& body);
    // Now, or on `scheduledFor` when the body has it.
    Outcome<nlohmann::json> remove(const SessionUser& actor, std::string_view member_id,
                                   const nlohmann::json& body);
    Outcome<nlohmann::json> cancel_removal(const SessionUser& actor, std::string_view member_id);

    Outcome<nlohmann::json> invites(const SessionUser& actor);
    Outcome<nlohmann::json> invite(const SessionUser& actor, const nlohmann::json& body);
    Outcome<nlohmann::json> revoke_invite(const SessionUser& actor, std::string_view invite_id);

    Outcome<nlohmann::json> module_access(const SessionUser& actor);
    // Applies every change of `access` in one transaction, or none.
    Outcome<nlohmann::json> save_module_access(const SessionUser& actor,
                                               const nlohmann::json& body);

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
