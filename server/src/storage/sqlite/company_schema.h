#pragma once

#include <span>

#include "storage/sqlite/migration_list.h"

namespace orvane::server::sqlite {

// Company administration, area "company", applied after the core area.
std::span<const Migration> company_migrations();

} // namespace orvane::server::sqlite
