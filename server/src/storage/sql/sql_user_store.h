/*
 * Declares the SQL form of UserStore. The object holds just two references, to the Database that
 * runs its transactions and to the Clock that dates new rows, so the people themselves live
 * entirely in the tables.
 */
#pragma once

#include "core/clock.h"
#include "storage/sql/database.h"
#include "storage/user_store.h"

namespace orvane::server::sql {

class SqlUserStore final : public UserStore {
  public:
    // Both arguments are kept by reference, not owned, so they must outlive the store.
    SqlUserStore(Database& database, const Clock& clock) : m_database(database), m_clock(clock) {}

    Outcome<std::optional<UserRow>> find(std::string_view user_id) override;
    Outcome<std::optional<UserRow>> find_signed_in(std::string_view user_id,
                                                   std::string_view token_id) override;
    Outcome<std::optional<UserRow>> find_by_email(std::string_view email) override;
    Outcome<UserProfile> profile(std::string_view user_id) override;
    Outcome<std::vector<UserRow>> company_users(std::string_view company_id) override;
    Outcome<UserRow> create(const NewUser& user) override;
    Outcome<std::optional<std::string>> set_avatar(std::string_view user_id,
                                                   std::optional<std::string> avatar_file) override;
    Outcome<void> set_full_name(std::string_view user_id, std::string_view full_name) override;
    Outcome<void> set_chat_sound(std::string_view user_id, std::string_view sound,
                                 double volume) override;
    Outcome<std::vector<std::string>> complete_tour(std::string_view user_id,
                                                    std::string_view tour_id) override;

  private:
    Database& m_database;
    // Read when a user is created and when a tour is completed; passing it in lets tests decide
    // what time is stored.
    const Clock& m_clock;
};

} // namespace orvane::server::sql
