#include "storage/sqlite/core_migrations.h"

namespace orvane::server::sqlite {

namespace {

constexpr std::string_view k_people = R"sql(
CREATE TABLE companies (
  id TEXT PRIMARY KEY,
  name TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE TABLE company_modules (
  company_id TEXT NOT NULL REFERENCES companies(id) ON DELETE CASCADE,
  module TEXT NOT NULL,
  position INTEGER NOT NULL,
  PRIMARY KEY (company_id, module)
);
CREATE TABLE role_module_access (
  company_id TEXT NOT NULL,
  role TEXT NOT NULL,
  module TEXT NOT NULL,
  PRIMARY KEY (company_id, role, module),
  FOREIGN KEY (company_id, module) REFERENCES company_modules(company_id, module)
    ON DELETE CASCADE
);
CREATE TABLE users (
  id TEXT PRIMARY KEY,
  company_id TEXT NOT NULL REFERENCES companies(id),
  email TEXT NOT NULL UNIQUE COLLATE NOCASE,
  full_name TEXT NOT NULL,
  role TEXT NOT NULL,
  avatar_file TEXT,
  chat_sound TEXT,
  chat_sound_volume REAL,
  created_at TEXT NOT NULL,
  scheduled_removal_at TEXT
);
CREATE INDEX users_by_company ON users(company_id, full_name);
CREATE TABLE user_tours (
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  tour_id TEXT NOT NULL,
  seen_at TEXT NOT NULL,
  PRIMARY KEY (user_id, tour_id)
);
)sql";

constexpr std::string_view k_sessions = R"sql(
CREATE TABLE otp_codes (
  email TEXT PRIMARY KEY COLLATE NOCASE,
  code_hash TEXT NOT NULL,
  expires_at INTEGER NOT NULL,
  attempts INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE revoked_tokens (
  token_id TEXT PRIMARY KEY,
  expires_at INTEGER NOT NULL
);
)sql";

constexpr std::string_view k_analytics = R"sql(
CREATE TABLE analytics_events (
  id INTEGER PRIMARY KEY,
  user_id TEXT REFERENCES users(id) ON DELETE SET NULL,
  event TEXT NOT NULL,
  category TEXT NOT NULL,
  resource_meta TEXT NOT NULL,
  created_at TEXT NOT NULL
);
CREATE TABLE presence (
  user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  last_seen_at TEXT NOT NULL,
  heartbeats INTEGER NOT NULL
);
)sql";

// A code belongs to the address and the requester that asked for it, so another requester
// can neither replace it nor use up its attempts. Pending codes are dropped: they last minutes.
constexpr std::string_view k_codes_by_requester = R"sql(
DROP TABLE otp_codes;
CREATE TABLE otp_codes (
  email TEXT NOT NULL COLLATE NOCASE,
  requester TEXT NOT NULL,
  code_hash TEXT NOT NULL,
  expires_at INTEGER NOT NULL,
  attempts INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (email, requester)
);
CREATE INDEX otp_codes_by_expiry ON otp_codes(expires_at);
CREATE INDEX revoked_tokens_by_expiry ON revoked_tokens(expires_at);
)sql";

} // namespace

std::vector<Migration> core_migrations() {
    return {
        {"core", 1, k_people},
        {"core", 2, k_sessions},
        {"core", 3, k_analytics},
        {"core", 4, k_codes_by_requester},
    };
}

} // namespace orvane::server::sqlite
