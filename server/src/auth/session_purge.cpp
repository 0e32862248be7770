#include "auth/session_purge.h"

#include "core/log.h"

namespace orvane::server {

namespace {

// Codes last ten minutes and revocations a week: purging this often keeps either table at
// about what one interval adds.
constexpr std::chrono::minutes k_interval{5};

} // namespace

SessionPurge::SessionPurge(SessionStore& sessions, const Clock& clock)
    : m_sessions(sessions), m_clock(clock) {}

SessionPurge::~SessionPurge() {
    {
        std::scoped_lock lock(m_mutex);
        m_stopping = true;
    }
    m_stopped.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

Outcome<void> SessionPurge::start() {
    ORVANE_TRY(purged, run_due());
    m_thread = std::thread([this] { watch(); });
    return {};
}

Outcome<std::size_t> SessionPurge::run_due() {
    return m_sessions.purge_expired(m_clock.now());
}

void SessionPurge::watch() {
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            if (m_stopped.wait_for(lock, k_interval, [this] { return m_stopping; }))
                return;
        }
        if (auto purged = run_due(); !purged)
            log_line("purging expired sign-in codes and revocations failed: " +
                     purged.error().text);
    }
}

} // namespace orvane::server
