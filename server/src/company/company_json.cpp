/*
 * Builds the JSON answers of the company administration API from stored rows, and the readable
 * form of a role code. Times become ISO 8601 text, and a missing removal time or name becomes
 * null, so the keys stay the same for every row.
 */
#include "company/company_json.h"

#include "company/editable_roles.h"
#include "core/iso_time.h"

namespace orvane::server::company {

nlohmann::json member_json(const MemberRow& member) {
    return {{"id", member.id},
            {"fullName", member.full_name},
            {"email", member.email},
            {"role", member.role},
            {"createdAt", member.created_at},
            {"scheduledRemovalAt", member.scheduled_removal_at
                                       ? nlohmann::json(to_iso8601(*member.scheduled_removal_at))
                                       : nlohmann::json(nullptr)}};
}

nlohmann::json invite_json(const InviteRow& invite, TimePoint now) {
    // An invite that expires exactly at `now` counts as expired, matching the check for a pending
    // invite in CompanyService::invite.
    return {{"id", invite.id},
            {"email", invite.email},
            {"role", invite.role},
            {"createdAt", to_iso8601(invite.created_at)},
            {"expiresAt", to_iso8601(invite.expires_at)},
            {"expired", invite.expires_at <= now},
            {"fullName", invite.full_name ? nlohmann::json(*invite.full_name) : nlohmann::json()}};
}

nlohmann::json module_access_json(const std::vector<std::string>& modules,
                                  const AccessMap& access) {
    nlohmann::json roles = nlohmann::json::array();
    nlohmann::json by_role = nlohmann::json::object();
    // Each editable role gets a key: one without an entry in `access` answers an empty list, so a
    // reader needs no check for a missing role.
    for (const std::string_view role : editable_roles()) {
        roles.push_back(role);
        const auto found = access.find(role);
        by_role[std::string(role)] =
            found == access.end() ? nlohmann::json::array() : nlohmann::json(found->second);
    }
    return {{"roles", roles}, {"modules", modules}, {"access", by_role}};
}

std::string role_label(std::string_view role) {
    if (role == "OJT_TRAINEE")
        return "On the Job Training";
    std::string label;
    bool word_start = true;
    // "HR_MANAGER" becomes "Hr Manager": an underscore turns into a space and marks a word start,
    // where a letter is raised; the other letters are lowered, and digits pass through.
    for (const char c : role) {
        if (c == '_') {
            label.push_back(' ');
            word_start = true;
            continue;
        }
        const bool upper = c >= 'A' && c <= 'Z';
        const bool lower = c >= 'a' && c <= 'z';
        if (word_start && lower)
            label.push_back(static_cast<char>(c - 'a' + 'A'));
        else if (!word_start && upper)
            label.push_back(static_cast<char>(c - 'A' + 'a'));
        else
            label.push_back(c);
        word_start = false;
    }
    return label;
}

} // namespace orvane::server::company
