#include "storage/sqlite/migration_list.h"
#include "storage/sqlite/chat_schema.h"
#include "storage/sqlite/company_schema.h"
#include "storage/sqlite/core_migrations.h"
#include "storage/sqlite/monitor_schema.h"
#include "storage/sqlite/work_schema.h"

namespace orvane::server::sqlite {

std::vector<Migration> all_migrations() {
    std::vector<Migration> migrations = core_migrations();
    auto company = company_migrations();
    migrations.insert(migrations.end(), company.begin(), company.end());
    auto chat = chat::chat_migrations();
    migrations.insert(migrations.end(), chat.begin(), chat.end());
    auto monitor = monitor_migrations();
    migrations.insert(migrations.end(), monitor.begin(), monitor.end());
    for (auto area : {projects_migrations(), scrum_migrations()})
        migrations.insert(migrations.end(), area.begin(), area.end());
    return migrations;
}

} // namespace orvane::server::sqlite
