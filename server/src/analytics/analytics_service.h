#pragma once

#include "core/clock.h"
#include "storage/analytics_store.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace orvane::server {

// Keeps page views and presence heartbeats. Each answer says whether the report was kept;
// a report of the wrong shape or one storage refused is simply not kept.
class AnalyticsService {
  public:
    AnalyticsService(AnalyticsStore& store, const Clock& clock) : m_store(store), m_clock(clock) {}

    // `user_id` is the signed-in user, or none for a page seen signed out.
    bool log_event(const std::optional<std::string>& user_id, const nlohmann::json& body);
    bool heartbeat(const std::string& user_id);

  private:
    AnalyticsStore& m_store;
    const Clock& m_clock;
};

} // namespace orvane::server
