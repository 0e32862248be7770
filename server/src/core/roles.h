#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace orvane::server {

inline constexpr std::string_view k_super_admin = "SUPER_ADMIN";
inline constexpr std::string_view k_company_admin = "COMPANY_ADMIN";
inline constexpr std::string_view k_team_chat = "TEAM_CHAT";
inline constexpr std::string_view k_projects = "PROJECTS";

// The roles an administrator may give, in the order every role choice shows them.
inline constexpr std::array<std::string_view, 11> k_assignable_roles = {
    "USER",       "COMPANY_ADMIN",   "HR_MANAGER",       "FINANCE_MANAGER",   "PROJECT_MANAGER",
    "SALES_REP",  "ACCOUNT_MANAGER", "PURCHASE_MANAGER", "INVENTORY_MANAGER", "POS_MANAGER",
    "OJT_TRAINEE"};

// Every module a company can have, in catalogue order.
inline constexpr std::array<std::string_view, 11> k_module_catalogue = {
    "TEAM_CHAT", "AI_ASSISTANT", "HR",       "TIME_TRACKER", "TIMESHEETS", "CRM",
    "SALES",     "POS",          "PROJECTS", "INVENTORY",    "PURCHASE"};

bool is_known_role(std::string_view role);

// One of the roles an administrator may give (never SUPER_ADMIN).
bool is_assignable_role(std::string_view role);

// Whether someone with `actor_role` in `actor_company` may administer `company_id`: its own
// Company Admins and Super Admins, never those of another company.
bool administers_company(std::string_view actor_role, std::string_view actor_company,
                         std::string_view company_id);

// Company and super administrators always open every module of their company.
bool has_every_module(std::string_view role);

// What a role may open in a new company: trainees only Projects, everyone else all of
// `company_modules`.
std::vector<std::string_view> default_access(std::string_view role,
                                             const std::vector<std::string_view>& company_modules);

} // namespace orvane::server
