// Scheduled removals carried out by the service's own scheduler, by an injected clock: while
// it runs, and at start-up for dates that passed while it was down.

#include "app/app.h"
#include "support/service_fixture.h"

#include <gtest/gtest.h>
#include <thread>

namespace orvane::server::testing {
namespace {

using namespace std::chrono_literals;

class RemovalSchedule : public ::testing::Test {
  protected:
    RemovalSchedule() {
        options.data_dir = folder.path();
        database.use_in(options);
    }

    std::unique_ptr<App> open_app() {
        auto app = App::open(options, clock, events, events, std::make_unique<RecordingMailer>());
        if (!app)
            throw std::runtime_error(app.error().text);
        return std::move(*app);
    }

    // Someone in a new company, due to leave it in an hour.
    std::string schedule_someone(App& app) {
        auto& services = app.services();
        auto company = services.companies.create("Down Co", {"TEAM_CHAT"});
        std::string id = services.users.create({company->id, "sam@test", "Sam Reed", "USER"})->id;
        auto scheduled = services.company_admin.write("schedule", [&](CompanyAdminTransaction& tx) {
            tx.set_scheduled_removal(id, clock.now() + 1h);
            return Outcome<void>();
        });
        EXPECT_TRUE(scheduled);
        return id;
    }

    static bool is_member(App& app, const std::string& id) {
        auto user = app.services().users.find(id);
        return user && user->has_value();
    }

    TempFolder folder;
    TestDatabase database;
    ServerOptions options;
    FakeClock clock;
    RecordingEvents events;
};

TEST_F(RemovalSchedule, ADateThatPassedWhileTheServiceWasDownIsCarriedOutAtStart) {
    std::string id;
    {
        auto app = open_app();
        id = schedule_someone(*app);
    }
    clock.advance(2h);
    auto app = open_app();
    EXPECT_FALSE(is_member(*app, id));
    EXPECT_EQ(events.ended_users, std::vector<std::string>{id});
}

TEST_F(RemovalSchedule, TheRunningSchedulerCarriesOutARemovalWhenItsTimeComes) {
    auto app = open_app();
    const std::string id = schedule_someone(*app);
    app->services().removals.wake();
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(is_member(*app, id)) << "not before its time";

    clock.advance(61min);
    app->services().removals.wake();
    for (int tries = 0; tries < 200 && is_member(*app, id); ++tries)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(is_member(*app, id));
}

} // namespace
} // namespace orvane::server::testing
