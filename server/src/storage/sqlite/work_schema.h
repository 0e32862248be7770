#pragma once

#include "storage/sqlite/migration_list.h"

#include <vector>

namespace orvane::server::sqlite {

// The Projects application's tables: spaces, projects and their tasks.
std::vector<Migration> projects_migrations();

// Scrum boards, sprints and items; items may link to a project task.
std::vector<Migration> scrum_migrations();

} // namespace orvane::server::sqlite
