#pragma once

#include "core/clock.h"
#include "core/event_publisher.h"
#include "core/live_connections.h"
#include "core/outcome.h"
#include "storage/company_admin_store.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace orvane::server::company {

// Carries out removals: at once when asked, and scheduled ones when their time comes, by the
// injected clock: once at start (for dates that passed while the service was down), then on
// its own thread.
class RemovalScheduler {
  public:
    RemovalScheduler(CompanyAdminStore& store, LiveConnections& live, EventPublisher& events,
                     const Clock& clock);
    ~RemovalScheduler();
    RemovalScheduler(const RemovalScheduler&) = delete;
    RemovalScheduler& operator=(const RemovalScheduler&) = delete;

    // Catches up, then keeps watching until destroyed.
    Outcome<void> start();

    // Removes everyone due by now and ends their live connections; gives how many.
    Outcome<std::size_t> run_due();

    // A removal was scheduled or cancelled: look at the next date again.
    void wake();

    // Takes members out of their company now and closes their live connections, so their next
    // request and their socket are refused; the groups they leave hear of it.
    Outcome<void> remove_now(const std::vector<std::string>& user_ids, TimePoint now);

  private:
    using ChooseMembers = std::function<std::vector<std::string>(CompanyAdminTransaction&)>;

    void watch();
    // Removes the members `choose` names inside the same write, so two runs at once (the
    // watcher and a caller) never both remove, and end the connections of, one member.
    Outcome<std::size_t> remove_chosen(const ChooseMembers& choose, TimePoint now);

    CompanyAdminStore& m_store;
    LiveConnections& m_live;
    EventPublisher& m_events;
    const Clock& m_clock;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_woken = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace orvane::server::company
