/*
 * Fills the stores with a demo company, its people, chat and boards, and produces the text that
 * tells how to sign in. The company comes first because new users need its id, and the people come
 * before chat and boards because both seeders receive them. Company and people are looked up
 * before being created, so a repeated run reuses them.
 */
#include "seed/demo_seed.h"

#include "core/roles.h"
#include "seed/seed_boards.h"
#include "seed/seed_chat.h"

namespace orvane::server {

namespace {

// Serves as the lookup key too: after a change of name the next run creates a new company, while
// people found by email are still reused as they are.
constexpr std::string_view k_company_name = "Orvane Demo";

struct DemoPerson {
    std::string_view email;
    std::string_view full_name;
    std::string_view role;
};

// Theo is a trainee: by default trainees open only Projects, so he has no chat.
constexpr DemoPerson k_people[] = {
    {"avery@orvane.test", "Avery Stone", "SUPER_ADMIN"},
    {"jordan@orvane.test", "Jordan Blake", "COMPANY_ADMIN"},
    {"priya@orvane.test", "Priya Shah", "USER"},
    {"leo@orvane.test", "Leo Martins", "USER"},
    {"mina@orvane.test", "Mina Park", "USER"},
    {"theo@orvane.test", "Theo Grant", "OJT_TRAINEE"},
};

Outcome<CompanyRow> demo_company(CompanyStore& companies) {
    ORVANE_TRY(existing, companies.find_by_name(k_company_name));
    // A company that is found is returned unchanged; the full module catalogue is given only to
    // one created here.
    if (*existing)
        return **existing;
    return companies.create(k_company_name, std::vector<std::string>(k_module_catalogue.begin(),
                                                                     k_module_catalogue.end()));
}

} // namespace

Outcome<DemoPeople> seed_demo(const DemoStores& stores) {
    ORVANE_TRY(company, demo_company(stores.companies));
    DemoPeople demo{*company, {}};
    for (const DemoPerson& person : k_people) {
        ORVANE_TRY(existing, stores.users.find_by_email(person.email));
        // The email alone decides. An existing account keeps its stored name, role and company,
        // even where the table above now differs. Both branches append, so demo.people follows the
        // order of the table.
        if (*existing) {
            demo.people.push_back(**existing);
            continue;
        }
        ORVANE_TRY(created, stores.users.create(NewUser{company->id, std::string(person.email),
                                                        std::string(person.full_name),
                                                        std::string(person.role)}));
        demo.people.push_back(*created);
    }
    // Runs on each call, also when the company and all people were already there. An error ends
    // the seeding, and nothing done before it is undone here.
    if (auto chat = chat::seed_demo_chat(stores.chat, stores.clock, demo); !chat)
        return chat.error();
    if (auto boards = scrum::seed_demo_boards(stores.scrum, stores.projects, stores.clock, demo);
        !boards)
        return boards.error();
    return demo;
}

std::string demo_instructions(const DemoPeople& demo, const ServerOptions& options) {
    std::string text = "demo company \"" + demo.company.name + "\"; sign in as:\n";
    for (const UserRow& person : demo.people)
        text += "  " + person.email + "  (" + person.full_name + ", " + person.role + ")\n";
    // The outbox path is shown only for the "log" mailer; any other value gets the SMTP sentence.
    if (options.mailer == "log")
        text += "sign-in codes are printed here and appended to " +
                (options.data_dir / "outbox.jsonl").string() + "\n";
    else
        text += "sign-in codes are mailed through the configured SMTP server\n";
    return text;
}

} // namespace orvane::server
