#pragma once

#include "core/clock.h"
#include "core/outcome.h"
#include "http/authenticator.h"
#include "storage/company_store.h"
#include "storage/monitor_store.h"
#include "storage/user_store.h"

#include <cstdint>
#include <nlohmann/json.hpp>

namespace orvane::server {

struct MonitorContext {
    MonitorStore& monitor;
    UserStore& users;
    CompanyStore& companies;
    const Clock& clock;
};

// One page of a member's readings for their company's administrators.
struct ActivityListing {
    nlohmann::json samples;
    nlohmann::json meta;
};

// Company monitoring. Any member reads their company's policy, records their consent and,
// while the policy is on, uploads readings; only the company's administrators (and super
// administrators) switch the policy and read what was recorded.
class MonitorService {
  public:
    explicit MonitorService(MonitorContext context) : m_context(context) {}

    // {enabled} for the actor's company.
    Outcome<nlohmann::json> policy(const SessionUser& actor);
    // Body {enabled, companyId?}; the company defaults to the actor's own.
    Outcome<nlohmann::json> set_policy(const SessionUser& actor, const nlohmann::json& body);
    // Body {deviceLabel}.
    Outcome<nlohmann::json> consent(const SessionUser& actor, const nlohmann::json& body);
    // Body {deviceLabel, indicatorShown, samples}; 409 while the policy is off.
    Outcome<nlohmann::json> upload(const SessionUser& actor, const nlohmann::json& body);
    // The member's readings, newest first; `page` from 1.
    Outcome<ActivityListing> member_activity(const SessionUser& actor, std::string_view member_id,
                                             std::int64_t page, std::int64_t page_size);

    // The member's consents, newest first: [{deviceLabel, consentedAt}].
    Outcome<nlohmann::json> member_consents(const SessionUser& actor, std::string_view member_id);

  private:
    // Refused unless `actor` administers the member's company; another company's people are
    // not even confirmed to exist.
    Outcome<void> require_administrator_of(const SessionUser& actor, std::string_view member_id);

    MonitorContext m_context;
};

} // namespace orvane::server
