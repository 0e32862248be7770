#include "storage/sqlite/chat_schema.h"

#include <array>

namespace orvane::server::chat {
namespace {

// Times are milliseconds since the epoch. `seq` columns give a total order that does not
// depend on clocks.
constexpr std::string_view k_create_tables = R"sql(
CREATE TABLE chat_channels (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    id TEXT NOT NULL UNIQUE,
    company_id TEXT NOT NULL REFERENCES companies(id),
    type TEXT NOT NULL CHECK (type IN ('DIRECT', 'GROUP')),
    name TEXT,
    avatar_file TEXT,
    archived_at INTEGER,
    created_at INTEGER NOT NULL,
    activity_at INTEGER NOT NULL
);
CREATE INDEX chat_channels_activity ON chat_channels (activity_at DESC, seq DESC);

-- One direct conversation per pair: user_a sorts before user_b.
CREATE TABLE chat_direct_pairs (
    channel_id TEXT NOT NULL UNIQUE REFERENCES chat_channels(id) ON DELETE CASCADE,
    user_a TEXT NOT NULL REFERENCES users(id),
    user_b TEXT NOT NULL REFERENCES users(id),
    PRIMARY KEY (user_a, user_b),
    CHECK (user_a < user_b)
);

CREATE TABLE chat_members (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    channel_id TEXT NOT NULL REFERENCES chat_channels(id) ON DELETE CASCADE,
    user_id TEXT NOT NULL REFERENCES users(id),
    is_admin INTEGER NOT NULL DEFAULT 0,
    last_read_seq INTEGER NOT NULL DEFAULT 0,
    UNIQUE (channel_id, user_id)
);
CREATE INDEX chat_members_user ON chat_members (user_id);

CREATE TABLE chat_messages (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    id TEXT NOT NULL UNIQUE,
    channel_id TEXT NOT NULL REFERENCES chat_channels(id) ON DELETE CASCADE,
    author_id TEXT NOT NULL REFERENCES users(id),
    body TEXT,
    created_at INTEGER NOT NULL,
    edited_at INTEGER
);
CREATE INDEX chat_messages_channel ON chat_messages (channel_id, seq);

CREATE TABLE chat_files (
    id TEXT PRIMARY KEY,
    company_id TEXT NOT NULL REFERENCES companies(id),
    owner_id TEXT NOT NULL REFERENCES users(id),
    file_name TEXT NOT NULL,
    mime_type TEXT NOT NULL,
    size_bytes INTEGER NOT NULL,
    stored_name TEXT NOT NULL UNIQUE,
    created_at INTEGER NOT NULL
);

CREATE TABLE chat_attachments (
    seq INTEGER PRIMARY KEY AUTOINCREMENT,
    id TEXT NOT NULL UNIQUE,
    file_id TEXT NOT NULL REFERENCES chat_files(id) ON DELETE CASCADE,
    place TEXT NOT NULL CHECK (place IN ('PENDING', 'LIBRARY', 'MESSAGE')),
    message_id TEXT REFERENCES chat_messages(id) ON DELETE CASCADE,
    channel_id TEXT REFERENCES chat_channels(id) ON DELETE CASCADE,
    position INTEGER NOT NULL DEFAULT 0,
    shared_by TEXT NOT NULL REFERENCES users(id),
    created_at INTEGER NOT NULL,
    CHECK ((place = 'MESSAGE') = (message_id IS NOT NULL AND channel_id IS NOT NULL))
);
CREATE INDEX chat_attachments_message ON chat_attachments (message_id, position);
CREATE INDEX chat_attachments_file ON chat_attachments (file_id);
CREATE INDEX chat_attachments_channel ON chat_attachments (channel_id, created_at);
CREATE INDEX chat_attachments_created ON chat_attachments (created_at);
)sql";

// Library search finds a name by any part of it. A trigram index answers that for searches of
// three characters or more without reading every file name; shorter ones are left to a scan.
constexpr std::string_view k_index_file_names = R"sql(
CREATE VIRTUAL TABLE chat_file_names USING fts5(
    file_name, content = 'chat_files', content_rowid = 'rowid', tokenize = 'trigram'
);
INSERT INTO chat_file_names (chat_file_names) VALUES ('rebuild');
CREATE TRIGGER chat_files_named AFTER INSERT ON chat_files BEGIN
    INSERT INTO chat_file_names (rowid, file_name) VALUES (new.rowid, new.file_name);
END;
CREATE TRIGGER chat_files_unnamed AFTER DELETE ON chat_files BEGIN
    INSERT INTO chat_file_names (chat_file_names, rowid, file_name)
        VALUES ('delete', old.rowid, old.file_name);
END;
CREATE TRIGGER chat_files_renamed AFTER UPDATE OF file_name ON chat_files BEGIN
    INSERT INTO chat_file_names (chat_file_names, rowid, file_name)
        VALUES ('delete', old.rowid, old.file_name);
    INSERT INTO chat_file_names (rowid, file_name) VALUES (new.rowid, new.file_name);
END;
)sql";

// Conversations whose activity falls on the same millisecond are ordered by which came
// last: every activity takes the next number of a store-wide count.
constexpr std::string_view k_order_equal_activity = R"sql(
ALTER TABLE chat_channels ADD COLUMN activity_seq INTEGER NOT NULL DEFAULT 0;
UPDATE chat_channels SET activity_seq = seq;
DROP INDEX chat_channels_activity;
CREATE INDEX chat_channels_activity ON chat_channels (activity_at DESC, activity_seq DESC, seq DESC);
CREATE INDEX chat_channels_activity_seq ON chat_channels (activity_seq);
)sql";

// Message search: an external-content full-text index of the message texts, folding case
// and accents, kept in step by triggers inside each message's own transaction.
constexpr std::string_view k_index_message_words = R"sql(
CREATE VIRTUAL TABLE chat_message_words USING fts5(
    body, content = 'chat_messages', content_rowid = 'seq',
    tokenize = 'unicode61 remove_diacritics 2'
);
INSERT INTO chat_message_words (chat_message_words) VALUES ('rebuild');
CREATE TRIGGER chat_messages_worded AFTER INSERT ON chat_messages BEGIN
    INSERT INTO chat_message_words (rowid, body) VALUES (new.seq, new.body);
END;
CREATE TRIGGER chat_messages_unworded AFTER DELETE ON chat_messages BEGIN
    INSERT INTO chat_message_words (chat_message_words, rowid, body)
        VALUES ('delete', old.seq, old.body);
END;
CREATE TRIGGER chat_messages_reworded AFTER UPDATE OF body ON chat_messages BEGIN
    INSERT INTO chat_message_words (chat_message_words, rowid, body)
        VALUES ('delete', old.seq, old.body);
    INSERT INTO chat_message_words (rowid, body) VALUES (new.seq, new.body);
END;
)sql";

constexpr std::array k_migrations{
    sqlite::Migration{"chat", 1, k_create_tables},
    sqlite::Migration{"chat", 2, k_index_file_names},
    sqlite::Migration{"chat", 3, k_order_equal_activity},
    sqlite::Migration{"chat", 4, k_index_message_words},
};

} // namespace

std::span<const sqlite::Migration> chat_migrations() {
    return k_migrations;
}

} // namespace orvane::server::chat
