#pragma once

#include "core/clock.h"

#include <chrono>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace orvane::server {

// At most `limit` events per key within a sliding `window`. Kept in memory: a restart
// forgets the counts, which only ever lets more through.
class RateLimiter {
  public:
    RateLimiter(std::size_t limit, std::chrono::seconds window, const Clock& clock)
        : m_limit(limit), m_window(window), m_clock(clock) {}

    // Counts an event for `key`; false (and not counted) when the key is over its limit.
    bool allow(std::string_view key);

  private:
    std::size_t m_limit;
    std::chrono::seconds m_window;
    const Clock& m_clock;
    std::mutex m_mutex;
    std::map<std::string, std::deque<std::chrono::system_clock::time_point>, std::less<>> m_events;
};

} // namespace orvane::server
