/*
 * Declares the analytics store that runs on a SQL Database, turning each call into one write
 * transaction.
 */
#pragma once

#include "storage/analytics_store.h"
#include "storage/sql/database.h"

namespace orvane::server::sql {

class SqlAnalyticsStore final : public AnalyticsStore {
  public:
    explicit SqlAnalyticsStore(Database& database) : m_database(database) {}

    Outcome<void> log_event(const AnalyticsEvent& event) override;
    Outcome<void> heartbeat(std::string_view user_id,
                            std::chrono::system_clock::time_point at) override;

  private:
    // Not owned: the database must outlive the store.
    Database& m_database;
};

} // namespace orvane::server::sql
