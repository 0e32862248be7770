/*
 * Members leave by one path: run_due and remove_now each hand a chooser to remove_chosen, which
 * picks and removes inside a single store write, tells the remaining group members and then ends
 * the live connections. start makes a first pass on the calling thread and then launches the
 * watcher, which sleeps until the next date, a wake or thirty seconds, whichever comes first, and
 * calls run_due. m_mutex guards just m_woken and m_stopping; store work runs without it.
 */
#include "company/removal_scheduler.h"

#include "core/log.h"

#include <algorithm>
#include <utility>

namespace orvane::server::company {

namespace {

// However far the next date is, look again after this long: the clock may have been set.
constexpr std::chrono::seconds k_longest_wait{30};

// The remaining members of each group reload its member list.
void tell_groups(EventPublisher& events, const std::vector<LeftGroup>& groups) {
    for (const LeftGroup& group : groups)
        events.publish(group.member_ids, "members_updated", {{"id", group.channel_id}});
}

} // namespace

RemovalScheduler::RemovalScheduler(CompanyAdminStore& store, LiveConnections& live,
                                   EventPublisher& events, const Clock& clock)
    : m_store(store), m_live(live), m_events(events), m_clock(clock) {}

RemovalScheduler::~RemovalScheduler() {
    {
        // Set under the mutex, or the watcher could test the flag, miss the change and sleep
        // through the notify.
        std::scoped_lock lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    // Not joinable when start was never called or its first pass failed. A pass under way finishes
    // before the join returns.
    if (m_thread.joinable())
        m_thread.join();
}

Outcome<void> RemovalScheduler::start() {
    ORVANE_TRY(caught_up, run_due());
    m_thread = std::thread([this] { watch(); });
    return {};
}

Outcome<std::size_t> RemovalScheduler::run_due() {
    // One reading both picks the due members and dates their removal.
    const TimePoint now = m_clock.now();
    return remove_chosen(
        [now](CompanyAdminTransaction& tx) {
            std::vector<std::string> due;
            for (const MemberRow& member : tx.due_removals(now))
                due.push_back(member.id);
            return due;
        },
        now);
}

void RemovalScheduler::wake() {
    {
        std::scoped_lock lock(m_mutex);
        // The flag outlasts the notify, so a wake that arrives during a pass cuts the next wait
        // short.
        m_woken = true;
    }
    m_changed.notify_all();
}

void RemovalScheduler::watch() {
    bool failed = false;
    for (;;) {
        // Kept when nothing is scheduled or the read fails. A date five seconds ahead gives 5000
        // ms, a past one 0, one an hour ahead 30 s. Rounding up keeps the watcher from waking a
        // fraction of a millisecond early and finding nobody due.
        std::chrono::milliseconds wait = k_longest_wait;
        std::optional<TimePoint> next;
        auto looked = m_store.read("next removal", [&](CompanyAdminTransaction& tx) {
            next = tx.next_scheduled_removal();
            return Outcome<void>();
        });
        // After a failure, wait the full time rather than retry at once.
        if (looked && next && !failed)
            wait =
                std::clamp(std::chrono::ceil<std::chrono::milliseconds>(*next - m_clock.now()),
                           std::chrono::milliseconds{0}, std::chrono::milliseconds{k_longest_wait});
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait_for(lock, wait, [this] { return m_stopping || m_woken; });
            if (m_stopping)
                return;
            m_woken = false;
        }
        auto ran = run_due();
        failed = !ran;
        if (failed)
            log_line("scheduled removals failed: " + ran.error().text);
    }
}

Outcome<void> RemovalScheduler::remove_now(const std::vector<std::string>& user_ids,
                                           TimePoint now) {
    ORVANE_TRY(removed, remove_chosen([&](CompanyAdminTransaction&) { return user_ids; }, now));
    return {};
}

Outcome<std::size_t> RemovalScheduler::remove_chosen(const ChooseMembers& choose, TimePoint now) {
    std::vector<std::string> chosen;
    std::vector<LeftGroup> left;
    auto removed = m_store.write("remove members", [&](CompanyAdminTransaction& tx) {
        chosen = choose(tx);
        // Should the store run this function again, groups from the earlier attempt must not be
        // told twice.
        left.clear();
        for (const std::string& id : chosen)
            for (LeftGroup& group : tx.remove(id, now))
                left.push_back(std::move(group));
        // The exchange empties `left`, so the call after the commit has nothing to repeat.
        if (m_events.publishes_at_commit())
            tell_groups(m_events, std::exchange(left, {}));
        return Outcome<void>();
    });
    if (!removed)
        return removed.error();
    tell_groups(m_events, left);
    // Only after the commit: a client cut off earlier could reconnect while the store still held
    // its member.
    for (const std::string& id : chosen)
        m_live.end_user(id);
    return chosen.size();
}

} // namespace orvane::server::company
