#include "storage/sql/sql_monitor_store.h"

#include "core/iso_time.h"

namespace orvane::server::sql {

namespace {

bool read_policy(Connection& connection, std::string_view company_id) {
    Statement row = connection.prepare("SELECT enabled FROM monitor_policies WHERE company_id = ?");
    row.bind_all(company_id);
    return row.step() && row.integer(0) == 1;
}

} // namespace

Outcome<bool> SqlMonitorStore::policy(std::string_view company_id) {
    return m_database.read("read monitoring policy", [&](Connection& connection) {
        return Outcome<bool>(read_policy(connection, company_id));
    });
}

Outcome<void> SqlMonitorStore::set_policy(std::string_view company_id, bool enabled,
                                          std::string_view changed_by,
                                          std::chrono::system_clock::time_point at) {
    return m_database.write("set monitoring policy", [&](Connection& connection) {
        connection.execute("INSERT INTO monitor_policies (company_id, enabled, changed_by,"
                           " changed_at) VALUES (?, ?, ?, ?) ON CONFLICT (company_id) DO UPDATE"
                           " SET enabled = excluded.enabled, changed_by = excluded.changed_by,"
                           " changed_at = excluded.changed_at",
                           company_id, enabled, changed_by, to_iso8601(at));
        return Outcome<void>();
    });
}

Outcome<void> SqlMonitorStore::add_consent(std::string_view user_id, std::string_view device_label,
                                           std::chrono::system_clock::time_point at) {
    return m_database.write("record monitoring consent", [&](Connection& connection) {
        connection.execute("INSERT INTO monitor_consents (user_id, device_label, consented_at)"
                           " VALUES (?, ?, ?)",
                           user_id, device_label, to_iso8601(at));
        return Outcome<void>();
    });
}

Outcome<std::vector<Consent>> SqlMonitorStore::consents(std::string_view user_id) {
    return m_database.read("list monitoring consents", [&](Connection& connection) {
        std::vector<Consent> consents;
        Statement rows =
            connection.prepare("SELECT device_label, consented_at FROM"
                               " monitor_consents WHERE user_id = ? ORDER BY seq DESC");
        rows.bind_all(user_id);
        while (rows.step())
            consents.push_back(Consent{rows.text(0), rows.text(1)});
        return Outcome<std::vector<Consent>>(std::move(consents));
    });
}

Outcome<void> SqlMonitorStore::add_samples(std::string_view company_id, std::string_view user_id,
                                           std::string_view device_label,
                                           const std::vector<ActivitySample>& samples,
                                           std::chrono::system_clock::time_point received_at) {
    return m_database.write("store activity samples", [&](Connection& connection) {
        // Checked in the same transaction, so a switch-off cannot slip between check and
        // insert.
        if (!read_policy(connection, company_id))
            return Outcome<void>(refuse(409, k_monitoring_off));
        const std::string received = to_iso8601(received_at);
        for (const ActivitySample& sample : samples)
            connection.execute("INSERT INTO monitor_samples (user_id, device_label, active_app,"
                               " window_title, idle_seconds, active, sampled_at, received_at)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                               user_id, device_label, sample.active_app, sample.window_title,
                               sample.idle_seconds, sample.active, sample.sampled_at, received);
        return Outcome<void>();
    });
}

Outcome<SamplePage> SqlMonitorStore::samples(std::string_view user_id, std::int64_t offset,
                                             std::int64_t limit) {
    return m_database.read("list activity samples", [&](Connection& connection) {
        SamplePage page;
        Statement count =
            connection.prepare("SELECT COUNT(*) FROM monitor_samples WHERE user_id = ?");
        count.bind_all(user_id);
        if (count.step())
            page.total = count.integer(0);
        Statement rows = connection.prepare(
            "SELECT active_app, window_title, idle_seconds, active, sampled_at, device_label,"
            " received_at FROM monitor_samples WHERE user_id = ?"
            " ORDER BY sampled_at DESC, seq DESC LIMIT ? OFFSET ?");
        rows.bind_all(user_id, limit, offset);
        while (rows.step())
            page.samples.push_back(
                StoredSample{ActivitySample{rows.optional_text(0), rows.optional_text(1),
                                            rows.integer(2), rows.integer(3) == 1, rows.text(4)},
                             rows.text(5), rows.text(6)});
        return Outcome<SamplePage>(std::move(page));
    });
}

} // namespace orvane::server::sql
