#pragma once

#include "core/clock.h"
#include "core/outcome.h"
#include "storage/session_store.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

namespace orvane::server {

// Drops expired sign-in codes and token revocations, by the injected clock: once at start,
// then every few minutes on its own thread, so the tables hold only what can still matter.
class SessionPurge {
  public:
    SessionPurge(SessionStore& sessions, const Clock& clock);
    ~SessionPurge();
    SessionPurge(const SessionPurge&) = delete;
    SessionPurge& operator=(const SessionPurge&) = delete;

    // Purges once, then keeps purging until destroyed.
    Outcome<void> start();

    // Drops everything expired by now; gives how many rows.
    Outcome<std::size_t> run_due();

  private:
    void watch();

    SessionStore& m_sessions;
    const Clock& m_clock;
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace orvane::server
