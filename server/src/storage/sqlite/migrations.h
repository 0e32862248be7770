#pragma once

#include "core/outcome.h"
#include "storage/sqlite/database.h"

#include <span>
#include <string_view>
#include <vector>

namespace orvane::server::sqlite {

// One schema step. Versions count per area ("core", "chat", …) from 1, so each area adds its
// steps without coordinating numbers with the others. A step, once shipped, never changes:
// later changes are new steps.
struct Migration {
    std::string_view area;
    int version;
    std::string_view sql;
};

// Applies, in the order given, every step not yet recorded in `schema_migrations`; each step
// and its record commit together. A recorded version above the newest known one (a data
// folder from a newer build) is refused.
Outcome<void> apply_migrations(Database& database, std::span<const Migration> migrations);

// Every area's steps, in dependency order (core first).
std::vector<Migration> all_migrations();

} // namespace orvane::server::sqlite
