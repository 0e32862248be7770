/*
 * Declares the SQL form of SessionStore, which holds sign-in codes and token revocations. It keeps
 * no state of its own beyond a reference to the Database, so what one call leaves for the next is
 * in the tables.
 */
#pragma once

#include "storage/session_store.h"
#include "storage/sql/database.h"

namespace orvane::server::sql {

class SqlSessionStore final : public SessionStore {
  public:
    explicit SqlSessionStore(Database& database) : m_database(database) {}

    Outcome<void> save_code(std::string_view email, std::string_view requester,
                            const StoredCode& code) override;
    Outcome<CodeCheck> use_code(std::string_view email, std::string_view requester,
                                std::string_view code_hash,
                                std::chrono::system_clock::time_point now, int allowed) override;
    Outcome<void> revoke_token(std::string_view token_id,
                               std::chrono::system_clock::time_point expires_at) override;
    Outcome<std::size_t> purge_expired(std::chrono::system_clock::time_point now) override;

  private:
    // Not owned; the Database must outlive this store.
    Database& m_database;
};

} // namespace orvane::server::sql
