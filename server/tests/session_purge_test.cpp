// Expired sign-in codes and revocations dropped by the service's own purge, by an injected
// clock: at start-up for what expired while it was down.

#include "app/app.h"
#include "support/json_request.h"
#include "support/service_fixture.h"

#include <gtest/gtest.h>

namespace orvane::server::testing {
namespace {

using namespace std::chrono_literals;
using http::verb;

// Holds the data folder, database and clock outside the app, so a test can close the service, let
// time pass and open it again on the same data.
class SessionPurging : public ::testing::Test {
  protected:
    SessionPurging() {
        options.data_dir = folder.path();
        database.use_in(options);
    }

    std::unique_ptr<App> open_app() {
        auto mail = std::make_unique<RecordingMailer>();
        // The plain pointer is taken before ownership moves into App::open, and is replaced at
        // each opening. Read it only while that app is open.
        mailer = mail.get();
        auto app = App::open(options, clock, events, events, std::move(mail));
        if (!app)
            throw std::runtime_error(app.error().text);
        return std::move(*app);
    }

    static Reply call(App& app, verb method, const std::string& target, const nlohmann::json& body,
                      const std::string& token = "") {
        return reply_of(app.handle(json_request(method, target, token, body), "192.0.2.4"));
    }

    TempFolder folder;
    TestDatabase database;
    ServerOptions options;
    FakeClock clock;
    RecordingEvents events;
    RecordingMailer* mailer = nullptr;
};

TEST_F(SessionPurging, WhatExpiredWhileTheServiceWasDownIsDroppedAtStart) {
    {
        // The inner scope destroys this app before the clock moves, so it cannot purge anything
        // itself.
        auto app = open_app();
        auto& services = app->services();
        auto company = services.companies.create("Purge Co", {"TEAM_CHAT"});
        ASSERT_TRUE(services.users.create({company->id, "sam@test", "Sam Reed", "USER"}));
        ASSERT_EQ(call(*app, verb::post, "/auth/otp/request", {{"email", "sam@test"}}).status, 200);
        const Reply verified = call(*app, verb::post, "/auth/otp/verify",
                                    {{"email", "sam@test"}, {"otp", mailer->take().at(0).code}});
        ASSERT_EQ(verified.status, 200) << verified.body;
        // Signing out is what creates the revocation of this token.
        ASSERT_EQ(call(*app, verb::post, "/auth/logout", nullptr, verified.json.at("token")).status,
                  200);
        // This second code is left unused, so one code and one revocation are waiting to expire.
        ASSERT_EQ(call(*app, verb::post, "/auth/otp/request", {{"email", "sam@test"}}).status, 200);
    }
    clock.advance(24h * 7 + 1h);
    auto app = open_app();
    // The purge returns how many entries it dropped. Zero here means that opening the app had
    // already removed both.
    EXPECT_EQ(*app->services().sessions.purge_expired(clock.now()), 0u)
        << "the code and the revocation went before the first request";
}

} // namespace
} // namespace orvane::server::testing
