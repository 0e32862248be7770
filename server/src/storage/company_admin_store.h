#pragma once

#include "core/outcome.h"

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::server {

using TimePoint = std::chrono::system_clock::time_point;

// A current member of a company, as administrators see them.
struct MemberRow {
    std::string id;
    std::string company_id;
    std::string email;
    std::string full_name;
    std::string role;
    std::string created_at;
    std::optional<TimePoint> scheduled_removal_at;
};

struct InviteRow {
    std::string id;
    std::string company_id;
    std::string email;
    std::string role;
    std::string invited_by;
    TimePoint created_at;
    TimePoint expires_at;
    // The name the invitee joins with; without one, the address's local part.
    std::optional<std::string> full_name;
};

// A group conversation that someone taken out of the company left, with who is in it now.
struct LeftGroup {
    std::string channel_id;
    std::vector<std::string> member_ids;
};

// Which modules each role may open, for the roles whose access is stored.
using AccessMap = std::map<std::string, std::vector<std::string>, std::less<>>;

// The storage steps of company administration, all inside one transaction. The rules live in
// the company service; a backend only stores and finds. Removed people are no member.
class CompanyAdminTransaction {
  public:
    virtual ~CompanyAdminTransaction() = default;

    virtual std::optional<MemberRow> member(std::string_view user_id) = 0;
    // The company's members, by name.
    virtual std::vector<MemberRow> members(std::string_view company_id) = 0;
    // Company Admins of the company that stay: not `except_user`, none scheduled to leave.
    virtual int staying_admins(std::string_view company_id, std::string_view except_user) = 0;
    virtual void set_role(std::string_view user_id, std::string_view role) = 0;
    virtual void set_scheduled_removal(std::string_view user_id,
                                       std::optional<TimePoint> removal_at) = 0;
    // Takes the person out of the company and out of its group conversations for good (a
    // group they ran passes to its longest-standing member); what they wrote keeps their name,
    // and direct conversations keep naming them for the other person. Gives the groups left.
    virtual std::vector<LeftGroup> remove(std::string_view user_id, TimePoint now) = 0;
    // Members whose scheduled removal is at or before `now`.
    virtual std::vector<MemberRow> due_removals(TimePoint now) = 0;
    virtual std::optional<TimePoint> next_scheduled_removal() = 0;
    // The company of whoever holds the address now, removed people aside.
    virtual std::optional<std::string> company_of_email(std::string_view email) = 0;

    // Invites not yet accepted or revoked, newest first.
    virtual std::vector<InviteRow> invites(std::string_view company_id) = 0;
    virtual std::optional<InviteRow> invite(std::string_view invite_id) = 0;
    virtual std::optional<InviteRow> invite_for(std::string_view company_id,
                                                std::string_view email) = 0;
    // Whether a company other than `company_id` invited the address and the invitation is still
    // valid at `now`.
    virtual bool invited_elsewhere(std::string_view company_id, std::string_view email,
                                   TimePoint now) = 0;
    virtual void insert_invite(const InviteRow& invite) = 0;
    virtual void delete_invite(std::string_view invite_id) = 0;

    virtual std::string company_name(std::string_view company_id) = 0;
    // The company's modules in catalogue order.
    virtual std::vector<std::string> company_modules(std::string_view company_id) = 0;
    virtual AccessMap access(std::string_view company_id) = 0;
    virtual void set_access(std::string_view company_id, std::string_view role,
                            std::string_view module, bool allowed) = 0;
};

using CompanyAdminWork = std::function<Outcome<void>(CompanyAdminTransaction&)>;

class CompanyAdminStore {
  public:
    virtual ~CompanyAdminStore() = default;
    virtual Outcome<void> write(std::string_view what, const CompanyAdminWork& work) = 0;
    virtual Outcome<void> read(std::string_view what, const CompanyAdminWork& work) = 0;
};

// What signing in needs of invitations.
class InviteStore {
  public:
    virtual ~InviteStore() = default;

    // Whether the address has an invitation valid at `now`.
    virtual Outcome<bool> has_valid_invite(std::string_view email, TimePoint now) = 0;
    // Joins the address to the company of its first valid invitation, with its role, and
    // uses the invitation up; gives the member's id, or none without a valid invitation. A
    // returning person starts with no conversation of an earlier membership of that company.
    virtual Outcome<std::optional<std::string>> accept_invite(std::string_view email,
                                                              TimePoint now) = 0;
};

} // namespace orvane::server
