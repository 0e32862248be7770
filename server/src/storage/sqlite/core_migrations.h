#pragma once

#include "storage/sqlite/migration_list.h"

#include <vector>

namespace orvane::server::sqlite {

// Companies, people, sessions and analytics.
std::vector<Migration> core_migrations();

} // namespace orvane::server::sqlite
