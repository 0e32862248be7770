#pragma once

#include "storage/chat_store.h"
#include "storage/sqlite/database.h"

namespace orvane::server::chat {

// Chat on the SQLite database: the only place chat SQL lives.
class SqliteChatStore final : public ChatStore {
  public:
    explicit SqliteChatStore(sqlite::Database& database) : m_database(database) {}

    Outcome<void> write(std::string_view what, const ChatWork& work) override;
    Outcome<void> read(std::string_view what, const ChatWork& work) override;

  private:
    sqlite::Database& m_database;
};

} // namespace orvane::server::chat
