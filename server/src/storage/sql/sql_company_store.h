#pragma once

#include "core/clock.h"
#include "storage/company_store.h"
#include "storage/sql/database.h"

namespace orvane::server::sql {

class SqlCompanyStore final : public CompanyStore {
  public:
    SqlCompanyStore(Database& database, const Clock& clock)
        : m_database(database), m_clock(clock) {}

    Outcome<CompanyRow> create(std::string_view name,
                               const std::vector<std::string>& modules) override;
    Outcome<std::optional<CompanyRow>> find(std::string_view company_id) override;
    Outcome<std::optional<CompanyRow>> find_by_name(std::string_view name) override;

  private:
    Outcome<std::optional<CompanyRow>> find_where(std::string_view condition,
                                                  std::string_view value);

    Database& m_database;
    const Clock& m_clock;
};

} // namespace orvane::server::sql
