#pragma once

#include "storage/company_admin_store.h"

#include <nlohmann/json.hpp>

namespace orvane::server::company {

nlohmann::json member_json(const MemberRow& member);
nlohmann::json invite_json(const InviteRow& invite, TimePoint now);
nlohmann::json module_access_json(const std::vector<std::string>& modules, const AccessMap& access);

// How a role reads in a sentence: "On the Job Training", otherwise the words of the code with
// their first letter upper-case ("Hr Manager").
std::string role_label(std::string_view role);

} // namespace orvane::server::company
