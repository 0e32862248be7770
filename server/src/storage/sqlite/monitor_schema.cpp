#include "storage/sqlite/monitor_schema.h"

#include <array>

namespace orvane::server::sqlite {

namespace {

// A company without a row has monitoring off. Times are ISO 8601 texts, which sort in time
// order.
constexpr std::string_view k_create_tables = R"sql(
CREATE TABLE monitor_policies (
  company_id TEXT PRIMARY KEY REFERENCES companies(id) ON DELETE CASCADE,
  enabled INTEGER NOT NULL CHECK (enabled IN (0, 1)),
  changed_by TEXT NOT NULL,
  changed_at TEXT NOT NULL
);
CREATE TABLE monitor_consents (
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  device_label TEXT NOT NULL,
  consented_at TEXT NOT NULL
);
CREATE INDEX monitor_consents_by_user ON monitor_consents (user_id, seq);
CREATE TABLE monitor_samples (
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  device_label TEXT NOT NULL,
  active_app TEXT,
  window_title TEXT,
  idle_seconds INTEGER NOT NULL CHECK (idle_seconds >= 0),
  active INTEGER NOT NULL CHECK (active IN (0, 1)),
  sampled_at TEXT NOT NULL,
  received_at TEXT NOT NULL
);
CREATE INDEX monitor_samples_newest ON monitor_samples (user_id, sampled_at DESC, seq DESC);
)sql";

constexpr std::array k_migrations = {Migration{"monitor", 1, k_create_tables}};

} // namespace

std::span<const Migration> monitor_migrations() {
    return k_migrations;
}

} // namespace orvane::server::sqlite
