#include "storage/sql/sql_monitor_store.h"

#include "core/iso_time.h"

#include <optional>

namespace orvane::server::sql {

namespace {

bool read_policy(Connection& connection, std::string_view company_id) {
    Statement row = connection.prepare("SELECT enabled FROM monitor_policies WHERE company_id = ?");
    row.bind_all(company_id);
    return row.step() && row.integer(0) == 1;
}

// Whether a reading may be kept: any while the policy is on; while it is off, only those
// taken up to the switch-off (a device learns of it at its next policy check, and uploads
// what it took before). Never-switched-on companies keep nothing.
class ReadingWindow {
  public:
    ReadingWindow(Connection& connection, std::string_view company_id) {
        Statement row = connection.prepare(
            "SELECT enabled, changed_at FROM monitor_policies WHERE company_id = ?");
        row.bind_all(company_id);
        if (!row.step())
            return;
        m_on = row.integer(0) == 1;
        m_switched_off = parse_iso8601(row.text(1));
    }

    bool keeps(const ActivitySample& sample) const {
        if (m_on)
            return true;
        const auto sampled = parse_iso8601(sample.sampled_at);
        return m_switched_off && sampled && *sampled <= *m_switched_off;
    }

  private:
    bool m_on = false;
    std::optional<std::chrono::system_clock::time_point> m_switched_off;
};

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
        // Switching to the state it is in changes nothing: the time of the last real switch
        // bounds which readings are kept.
        connection.execute("INSERT INTO monitor_policies (company_id, enabled, changed_by,"
                           " changed_at) VALUES (?, ?, ?, ?) ON CONFLICT (company_id) DO UPDATE"
                           " SET enabled = excluded.enabled, changed_by = excluded.changed_by,"
                           " changed_at = excluded.changed_at"
                           " WHERE monitor_policies.enabled <> excluded.enabled",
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

Outcome<std::size_t> SqlMonitorStore::add_samples(
    std::string_view company_id, std::string_view user_id, std::string_view device_label,
    const std::vector<ActivitySample>& samples, std::chrono::system_clock::time_point received_at) {
    return m_database.write("store activity samples", [&](Connection& connection) {
        // Read in the same transaction, so a switch-off cannot slip between check and insert.
        const ReadingWindow window(connection, company_id);
        std::vector<const ActivitySample*> kept;
        for (const ActivitySample& sample : samples)
            if (window.keeps(sample))
                kept.push_back(&sample);
        if (kept.empty())
            return Outcome<std::size_t>(refuse(409, k_monitoring_off));
        const std::string received = to_iso8601(received_at);
        for (const ActivitySample* sample : kept)
            connection.execute("INSERT INTO monitor_samples (user_id, device_label, active_app,"
                               " window_title, idle_seconds, active, sampled_at, received_at)"
                               " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                               user_id, device_label, sample->active_app, sample->window_title,
                               sample->idle_seconds, sample->active, sample->sampled_at, received);
        return Outcome<std::size_t>(kept.size());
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
