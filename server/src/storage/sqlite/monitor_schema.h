#pragma once

#include "storage/sqlite/migration_list.h"

#include <span>

namespace orvane::server::sqlite {

// The monitoring tables, area "monitor", applied after the core area.
std::span<const Migration> monitor_migrations();

} // namespace orvane::server::sqlite
