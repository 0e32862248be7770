#pragma once

#include "core/outcome.h"
#include "storage/sql/database.h"

#include <span>
#include <string_view>

namespace orvane::server::sql {

// One schema step. Versions count per area ("core", "chat", …) from 1, so each area adds its
// steps without coordinating numbers with the others. A step, once shipped, never changes:
// later changes are new steps. Each engine has its own text of the same steps.
struct Migration {
    std::string_view area;
    int version;
    std::string_view sql;
};

// Applies, in the order given, every step not yet recorded in `schema_migrations`; each step
// and its record commit together. A recorded version above the newest known one (a database
// written by a newer build) is refused.
Outcome<void> apply_migrations(Database& database, std::span<const Migration> migrations);

} // namespace orvane::server::sql
