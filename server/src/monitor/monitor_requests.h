#pragma once

#include "core/outcome.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace orvane::server {

// PUT /api/monitor/policy: {enabled, companyId?}.
struct PolicyChange {
    bool enabled = false;
    // None for the actor's own company.
    std::optional<std::string> company_id;
};

Outcome<PolicyChange> read_policy_change(const nlohmann::json& body);

} // namespace orvane::server
