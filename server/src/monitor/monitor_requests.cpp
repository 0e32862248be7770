#include "monitor/monitor_requests.h"

namespace orvane::server {

Outcome<PolicyChange> read_policy_change(const nlohmann::json& body) {
    const auto enabled = body.find("enabled");
    if (enabled == body.end() || !enabled->is_boolean())
        return refuse(400, "Say whether monitoring should be on or off.");
    PolicyChange change{enabled->get<bool>(), std::nullopt};
    if (const auto named = body.find("companyId"); named != body.end()) {
        if (!named->is_string())
            return refuse(400, "Name the company by its id.");
        change.company_id = named->get<std::string>();
    }
    return change;
}

} // namespace orvane::server
