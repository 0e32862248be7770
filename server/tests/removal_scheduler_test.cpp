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

    // Someone with `email` in a new company, due to leave it `after` from now.
    std::string schedule_someone(App& app, const std::string& email = "sam@test",
                                 std::chrono::minutes after = 1h) {
        auto& services = app.services();
        auto company = services.companies.create("Down Co", {"TEAM_CHAT"});
        std::string id = services.users.create({company->id, email, "Sam Reed", "USER"})->id;
        auto scheduled = services.company_admin.write("schedule", [&](CompanyAdminTransaction& tx) {
            tx.set_scheduled_removal(id, clock.now() + after);
            return Outcome<void>();
        });
        EXPECT_TRUE(scheduled);
        return id;
    }

    // The outer result tells whether the lookup worked, the inner one whether it found the user;
    // both must hold.
    static bool is_member(App& app, const std::string& id) {
        auto user = app.services().users.find(id);
        return user && user->has_value();
    }

    // Gives the scheduler's thread time to take `id` out: until it has, within a generous bound.
    static void wait_while_member(App& app, const std::string& id) {
        const auto end = std::chrono::steady_clock::now() + 30s;
        while (is_member(app, id) && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(10ms);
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
    // The first App was destroyed at the end of the block above, so the date passes with no
    // scheduler running.
    clock.advance(2h);
    auto app = open_app();
    EXPECT_FALSE(is_member(*app, id));
    EXPECT_EQ(events.ended_users, std::vector<std::string>{id});
}

TEST_F(RemovalSchedule, TheRunningSchedulerCarriesOutARemovalWhenItsTimeComes) {
    auto app = open_app();
    const std::string id = schedule_someone(*app);
    // Someone already due is taken out by the same pass that looks at the first one.
    const std::string due = schedule_someone(*app, "kim@test", 0min);
    app->services().removals.wake();
    wait_while_member(*app, due);
    ASSERT_FALSE(is_member(*app, due)) << "the pass has run";
    EXPECT_TRUE(is_member(*app, id)) << "not before its time";

    clock.advance(61min);
    app->services().removals.wake();
    wait_while_member(*app, id);
    EXPECT_FALSE(is_member(*app, id));
}

} // namespace
} // namespace orvane::server::testing
