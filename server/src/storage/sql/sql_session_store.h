/*
 * Declares the SQL-backed SessionStore for sign-in codes and revoked tokens, which works entirely
 * through a borrowed Database.
 */
#pragma once

#include "storage/session_store.h"
#include "storage/sql/database.h"

namespace orvane::server::sql {

class SqlSessionStore final : public SessionStore {
  public:
    // The Database must outlive this store, which keeps only a reference.
    explicit SqlSessionStore(Database& database) : m_database(database) {}

    Outcome<void> save_code(std::string_view email, const StoredCode& code) override;
    // This writes as well as reads, so call it once per sign-in attempt.
    Outcome<std::optional<StoredCode>> take_attempt(std::string_view email) override;
    Outcome<void> delete_code(std::string_view email) override;
    Outcome<void> revoke_token(std::string_view token_id,
                               std::chrono::system_clock::time_point expires_at) override;
    Outcome<void> purge_expired(std::chrono::system_clock::time_point now) override;

  private:
    Database& m_database;
};

} // namespace orvane::server::sql
