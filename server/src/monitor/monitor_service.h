#pragma once

#include "core/clock.h"
#include "core/outcome.h"
#include "http/authenticator.h"
#include "monitor/activity_upload.h"
#include "monitor/monitor_requests.h"
#include "storage/company_store.h"
#include "storage/monitor_store.h"
#include "storage/user_store.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::server {

struct MonitorContext {
    MonitorStore& monitor;
    UserStore& users;
    CompanyStore& companies;
    const Clock& clock;
};

// Company monitoring. Any member reads their company's policy, records their consent and,
// while the policy is on, uploads readings; only the company's administrators (and super
// administrators) switch the policy and read what was recorded.
class MonitorService {
  public:
    explicit MonitorService(MonitorContext context) : m_context(context) {}

    // Whether monitoring is on in the actor's company.
    Outcome<bool> policy(const SessionUser& actor);
    // Answers the company whose policy was switched.
    Outcome<std::string> set_policy(const SessionUser& actor, const PolicyChange& change);
    Outcome<void> consent(const SessionUser& actor, std::string_view device_label);
    // Answers how many readings were stored; 409 while the policy is off.
    Outcome<std::size_t> upload(const SessionUser& actor, const ActivityUpload& upload);
    // The member's readings, newest first; `page` from 1.
    Outcome<SamplePage> member_activity(const SessionUser& actor, std::string_view member_id,
                                        std::int64_t page, std::int64_t page_size);
    // The member's consents, newest first.
    Outcome<std::vector<Consent>> member_consents(const SessionUser& actor,
                                                  std::string_view member_id);

  private:
    // Refused unless `actor` administers the member's company; another company's people are
    // not even confirmed to exist.
    Outcome<void> require_administrator_of(const SessionUser& actor, std::string_view member_id);

    MonitorContext m_context;
};

} // namespace orvane::server
