/*
 * Writes analytics events and user presence, one write transaction per call. Times are stored as
 * ISO 8601 text, and a database failure comes back as the refusal made by Database::write.
 */
#include "storage/sql/sql_analytics_store.h"

#include "core/iso_time.h"

namespace orvane::server::sql {

Outcome<void> SqlAnalyticsStore::log_event(const AnalyticsEvent& event) {
    return m_database.write("log analytics event", [&](Connection& connection) {
        connection.execute("INSERT INTO analytics_events"
                           " (user_id, event, category, resource_meta, created_at)"
                           " VALUES (?, ?, ?, ?, ?)",
                           event.user_id, event.event, event.category, event.resource_meta,
                           to_iso8601(event.at));
        return Outcome<void>();
    });
}

Outcome<void> SqlAnalyticsStore::heartbeat(std::string_view user_id,
                                           std::chrono::system_clock::time_point at) {
    return m_database.write("heartbeat", [&](Connection& connection) {
        // The first beat inserts a row with a count of 1; a later one conflicts on user_id and
        // updates that row instead, so the second beat gives 2. The count is qualified with
        // presence because excluded has a column of the same name.
        connection.execute("INSERT INTO presence (user_id, last_seen_at, heartbeats)"
                           " VALUES (?, ?, 1) ON CONFLICT (user_id) DO UPDATE SET"
                           " last_seen_at = excluded.last_seen_at,"
                           " heartbeats = presence.heartbeats + 1",
                           user_id, to_iso8601(at));
        return Outcome<void>();
    });
}

} // namespace orvane::server::sql
