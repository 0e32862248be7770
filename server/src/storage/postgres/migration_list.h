#pragma once

#include "storage/sql/migrations.h"

#include <vector>

namespace orvane::server::postgres {

using sql::Migration;

// Every area's steps for PostgreSQL, in the same areas, versions and order as SQLite's, and
// last the area "live" that only processes sharing a database need.
std::vector<Migration> all_migrations();

} // namespace orvane::server::postgres
