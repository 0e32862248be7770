/*
 * Interface for recording usage events and user heartbeats; the caller supplies the time of each,
 * and the returned outcome tells whether it was accepted.
 */
#pragma once

#include "core/outcome.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace orvane::server {

struct AnalyticsEvent {
    std::optional<std::string> user_id;
    std::string event;
    std::string category;
    // The `resourceMeta` object as JSON text.
    std::string resource_meta;
    std::chrono::system_clock::time_point at;
};

// Page views and presence heartbeats.
class AnalyticsStore {
  public:
    virtual ~AnalyticsStore() = default;
    virtual Outcome<void> log_event(const AnalyticsEvent& event) = 0;
    // Needs a user id, unlike an event, whose `user_id` may be empty.
    virtual Outcome<void> heartbeat(std::string_view user_id,
                                    std::chrono::system_clock::time_point at) = 0;
};

} // namespace orvane::server
