#pragma once

#include "core/outcome.h"
#include "storage/company_admin_store.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace orvane::server::company {

// What each company request body must hold; anything else is refused with 400 and a sentence.

// `role`: one a member can be given.
Outcome<std::string> read_role(const nlohmann::json& body);

// `scheduledFor`: a time, or none (absent or null) for a removal now.
Outcome<std::optional<TimePoint>> read_removal_time(const nlohmann::json& body);

struct NewInvite {
    // Normalised.
    std::string email;
    std::string role;
    // None leaves the invitee named after their address.
    std::optional<std::string> full_name;
};

Outcome<NewInvite> read_new_invite(const nlohmann::json& body);

struct AccessChange {
    std::string role;
    std::string module;
    bool allowed = false;
};

// `access`: a list of changes, each for a role whose access can be edited.
Outcome<std::vector<AccessChange>> read_access_changes(const nlohmann::json& body);

} // namespace orvane::server::company
