#pragma once

#include <span>

#include "storage/sqlite/migrations.h"

namespace orvane::server::sqlite {

// Company administration, area "company", applied after the core area.
std::span<const Migration> company_migrations();

} // namespace orvane::server::sqlite
