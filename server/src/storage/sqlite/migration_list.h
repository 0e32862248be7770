#pragma once

#include "storage/sql/migrations.h"

#include <vector>

namespace orvane::server::sqlite {

using sql::Migration;

// Every area's steps for SQLite, in dependency order (core first).
std::vector<Migration> all_migrations();

} // namespace orvane::server::sqlite
