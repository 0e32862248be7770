#pragma once

#include "storage/chat_store.h"
#include "storage/sql/database.h"

namespace orvane::server::chat {

// Chat on the SQLite database: the only place chat SQL lives.
class SqlChatStore final : public ChatStore {
  public:
    explicit SqlChatStore(sql::Database& database) : m_database(database) {}

    Outcome<void> write(std::string_view what, const ChatWork& work) override;
    Outcome<void> read(std::string_view what, const ChatWork& work) override;

  private:
    sql::Database& m_database;
};

} // namespace orvane::server::chat
