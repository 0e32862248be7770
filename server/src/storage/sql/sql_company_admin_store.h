#pragma once

#include "storage/company_admin_store.h"
#include "storage/sql/database.h"

namespace orvane::server::sql {

// Company administration on the SQLite database: the only place its SQL lives.
class SqlCompanyAdminStore final : public CompanyAdminStore, public InviteStore {
  public:
    explicit SqlCompanyAdminStore(Database& database) : m_database(database) {}

    Outcome<void> write(std::string_view what, const CompanyAdminWork& work) override;
    Outcome<void> read(std::string_view what, const CompanyAdminWork& work) override;

    Outcome<bool> has_valid_invite(std::string_view email, TimePoint now) override;
    Outcome<std::optional<std::string>> accept_invite(std::string_view email,
                                                      TimePoint now) override;

  private:
    Database& m_database;
};

} // namespace orvane::server::sql
