#pragma once

#include "config/server_options.h"
#include "core/clock.h"
#include "core/outcome.h"
#include "storage/chat_store.h"
#include "storage/company_store.h"
#include "storage/projects_store.h"
#include "storage/scrum_store.h"
#include "storage/user_store.h"

#include <vector>

namespace orvane::server {

// The demo company and its people, in the order they were listed.
struct DemoPeople {
    CompanyRow company;
    std::vector<UserRow> people;
};

// Where the demo data goes.
struct DemoStores {
    CompanyStore& companies;
    UserStore& users;
    chat::ChatStore& chat;
    scrum::ScrumStore& scrum;
    projects::ProjectsStore& projects;
    const Clock& clock;
};

// Creates whatever of the demo company and its people is missing; a fully seeded folder is
// left as it is. Safe to run at every start.
Outcome<DemoPeople> seed_demo(const DemoStores& stores);

// The lines printed at start: who can sign in and where the codes appear.
std::string demo_instructions(const DemoPeople& demo, const ServerOptions& options);

} // namespace orvane::server
