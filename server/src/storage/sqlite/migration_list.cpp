#include "storage/sqlite/core_migrations.h"
#include "storage/sqlite/migrations.h"

namespace orvane::server::sqlite {

std::vector<Migration> all_migrations() {
    std::vector<Migration> migrations = core_migrations();
    return migrations;
}

} // namespace orvane::server::sqlite
