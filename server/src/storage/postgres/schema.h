#pragma once

#include "storage/postgres/migration_list.h"

#include <vector>

namespace orvane::server::postgres {

// Companies, people, sessions and analytics.
std::vector<Migration> core_migrations();
// Company administration, applied after the core area.
std::vector<Migration> company_migrations();
// The chat tables.
std::vector<Migration> chat_migrations();
// The monitoring tables.
std::vector<Migration> monitor_migrations();
// The Projects application's spaces, projects and tasks.
std::vector<Migration> projects_migrations();
// Scrum boards, sprints and items; items may link to a project task.
std::vector<Migration> scrum_migrations();
// Live events too large for a notification, shared by the service processes.
std::vector<Migration> live_migrations();

} // namespace orvane::server::postgres
