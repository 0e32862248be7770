#pragma once

#include "storage/monitor_store.h"
#include "storage/sql/database.h"

namespace orvane::server::sql {

class SqlMonitorStore final : public MonitorStore {
  public:
    explicit SqlMonitorStore(Database& database) : m_database(database) {}

    Outcome<bool> policy(std::string_view company_id) override;
    Outcome<void> set_policy(std::string_view company_id, bool enabled, std::string_view changed_by,
                             std::chrono::system_clock::time_point at) override;
    Outcome<void> add_consent(std::string_view user_id, std::string_view device_label,
                              std::chrono::system_clock::time_point at) override;
    Outcome<std::vector<Consent>> consents(std::string_view user_id) override;
    Outcome<std::size_t> add_samples(std::string_view company_id, std::string_view user_id,
                                     std::string_view device_label,
                                     const std::vector<ActivitySample>& samples,
                                     std::chrono::system_clock::time_point received_at) override;
    Outcome<SamplePage> samples(std::string_view user_id, std::int64_t offset,
                                std::int64_t limit) override;

  private:
    Database& m_database;
};

} // namespace orvane::server::sql
