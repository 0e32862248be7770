#pragma once

#include "storage/sqlite/migrations.h"

#include <vector>

namespace orvane::server::sqlite {

// Companies, people, sessions and analytics.
std::vector<Migration> core_migrations();

} // namespace orvane::server::sqlite
