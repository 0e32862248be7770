#include "auth/rate_limiter.h"

namespace orvane::server {

bool RateLimiter::allow(std::string_view key) {
    const auto now = m_clock.now();
    const auto horizon = now - m_window;
    std::scoped_lock lock(m_mutex);
    // Forget keys whose events have all aged out, so the map does not grow without bound.
    std::erase_if(m_events, [&](const auto& entry) {
        return entry.second.empty() || entry.second.back() <= horizon;
    });
    auto& events = m_events[std::string(key)];
    while (!events.empty() && events.front() <= horizon)
        events.pop_front();
    if (events.size() >= m_limit)
        return false;
    events.push_back(now);
    return true;
}

} // namespace orvane::server
