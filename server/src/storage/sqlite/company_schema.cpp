#include "storage/sqlite/company_schema.h"

#include <array>

namespace orvane::server::sqlite {
namespace {

// Removed people keep their row, so what they wrote keeps its author. Invite times are
// milliseconds since the epoch.
constexpr std::string_view k_administration = R"sql(
ALTER TABLE users ADD COLUMN removed_at TEXT;
CREATE INDEX users_by_scheduled_removal ON users(scheduled_removal_at)
  WHERE scheduled_removal_at IS NOT NULL;
CREATE TABLE company_invites (
  id TEXT PRIMARY KEY,
  company_id TEXT NOT NULL REFERENCES companies(id) ON DELETE CASCADE,
  email TEXT NOT NULL COLLATE NOCASE,
  role TEXT NOT NULL,
  invited_by TEXT REFERENCES users(id) ON DELETE SET NULL,
  created_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL
);
CREATE INDEX company_invites_by_company ON company_invites(company_id, created_at);
CREATE INDEX company_invites_by_email ON company_invites(email, expires_at);
)sql";

// The name an invitation may carry becomes the new member's name.
constexpr std::string_view k_invite_names = "ALTER TABLE company_invites ADD COLUMN full_name TEXT";

constexpr std::array k_migrations{
    Migration{"company", 1, k_administration},
    Migration{"company", 2, k_invite_names},
};

} // namespace

std::span<const Migration> company_migrations() {
    return k_migrations;
}

} // namespace orvane::server::sqlite
