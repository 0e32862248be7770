#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::server {

// Sends live events to signed-in users. Routes call this after their write has committed
// (or just before, see publishes_at_commit);
// every open live connection of each listed user receives one text frame
// `{"type": type, "data": data}`. Users without a connection are skipped; nothing is queued
// for later. Duplicate ids receive the event once.
class EventPublisher {
  public:
    virtual ~EventPublisher() = default;
    virtual void publish(const std::vector<std::string>& user_ids, std::string_view type,
                         const nlohmann::json& data) = 0;

    // True when events published inside a write transaction go out with its commit, in commit
    // order, and not at all when it rolls back; writes then publish before they commit, so
    // that two writers' events cannot overtake each other. Otherwise after the commit.
    virtual bool publishes_at_commit() const { return false; }
};

} // namespace orvane::server
