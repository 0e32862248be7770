/*
 * Answers questions about roles by comparing their names exactly, case included. Known roles are
 * the assignable ones plus SUPER_ADMIN, so a role added to k_assignable_roles becomes known as
 * well, and default_access gives it all of the company's modules unless it gets a rule there.
 */
#include "core/roles.h"

#include <algorithm>

namespace orvane::server {

bool is_known_role(std::string_view role) {
    return role == k_super_admin || is_assignable_role(role);
}

bool is_assignable_role(std::string_view role) {
    return std::find(k_assignable_roles.begin(), k_assignable_roles.end(), role) !=
           k_assignable_roles.end();
}

bool administers_company(std::string_view actor_role, std::string_view actor_company,
                         std::string_view company_id) {
    return (actor_role == k_super_admin || actor_role == k_company_admin) &&
           actor_company == company_id;
}

bool has_every_module(std::string_view role) {
    return role == k_super_admin || role == k_company_admin;
}

std::vector<std::string_view> default_access(std::string_view role,
                                             const std::vector<std::string_view>& company_modules) {
    if (role != "OJT_TRAINEE")
        return company_modules;
    // Stays empty when the company does not have Projects: a trainee never gets a module the
    // company lacks.
    std::vector<std::string_view> access;
    if (std::find(company_modules.begin(), company_modules.end(), k_projects) !=
        company_modules.end())
        access.push_back(k_projects);
    return access;
}

} // namespace orvane::server
