#include "storage/postgres/migration_list.h"

#include "storage/postgres/schema.h"

namespace orvane::server::postgres {

std::vector<Migration> all_migrations() {
    std::vector<Migration> migrations;
    for (auto area :
         {core_migrations(), company_migrations(), chat_migrations(), monitor_migrations(),
          projects_migrations(), scrum_migrations(), live_migrations()})
        migrations.insert(migrations.end(), area.begin(), area.end());
    return migrations;
}

} // namespace orvane::server::postgres
