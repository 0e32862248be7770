/*
 * Drives the monitoring routes through the service fixture: the company policy, the upload of
 * activity readings, their paged listing and the consent record. Each test starts with two
 * companies and four signed-in users, so that every rule can be tried by a member, by an
 * administrator, by a super administrator and by an outsider. The policy starts off, so a test has
 * to switch it on before an upload is accepted. Readings can be placed around a switch-off by
 * means of the fixture's clock.
 */
#include "support/service_fixture.h"

#include "core/iso_time.h"

#include <gtest/gtest.h>

namespace orvane::server::testing {
namespace {

using http::verb;

// The minute serves both as the idle seconds and as the time, so 7 gives an idle time of 7 at
// 09:07:00.000Z. It has to stay within 0 to 59 to make a valid time. The title is JSON so that a
// test can pass null.
nlohmann::json sample(int minute, const nlohmann::json& title = "Inbox") {
    return {{"activeApp", "thunderbird"},
            {"windowTitle", title},
            {"idleSeconds", minute},
            {"active", true},
            {"sampledAt", "2026-03-01T09:" + std::string(minute < 10 ? "0" : "") +
                              std::to_string(minute) + ":00.000Z"}};
}

// A reading taken at `at`.
nlohmann::json sample_at(std::chrono::system_clock::time_point at) {
    // Only the time differs from the ordinary reading, so a refusal can come from nothing else.
    nlohmann::json taken = sample(0);
    taken["sampledAt"] = to_iso8601(at);
    return taken;
}

// Takes any JSON, not only a list, so that malformed uploads can be built with it as well.
nlohmann::json upload_of(nlohmann::json samples) {
    return {{"deviceLabel", "desk-7 (linux)"}, {"indicatorShown", true}, {"samples", samples}};
}

// The fixture's company, with a company administrator, plus a second company with its own.
class MonitorRoutes : public ::testing::Test {
  protected:
    MonitorRoutes() {
        auto& services = service.app().services();
        own_company = services.users.find(service.user_id("priya@test")).value()->company_id;
        (void)services.users.create(
            NewUser{own_company, "cara@test", "Cara Admin", "COMPANY_ADMIN"});
        auto other = services.companies.create("Other Company", {"TEAM_CHAT"});
        (void)services.users.create(NewUser{other->id, "olga@test", "Olga Admin", "COMPANY_ADMIN"});
        other_company = other->id;
        // The tokens are taken last because cara and olga exist only from the lines above.
        priya = service.sign_in("priya@test");
        cara = service.sign_in("cara@test");
        olga = service.sign_in("olga@test");
        avery = service.sign_in("avery@test");
    }

    // Without a companyId the caller's own company is switched. The keys of `extra` are merged
    // into the body and would replace `enabled` if they named it.
    Reply switch_policy(const std::string& token, bool enabled,
                        const nlohmann::json& extra = nlohmann::json::object()) {
        nlohmann::json body = {{"enabled", enabled}};
        body.update(extra);
        return service.call(verb::put, "/api/monitor/policy", body, token);
    }

    // Asks for priya's readings whoever the caller is; the token alone decides what comes back.
    // The query carries its own question mark, and an empty token stands for a caller who is not
    // signed in.
    Reply list(const std::string& token, const std::string& query = "") {
        return service.call(verb::get,
                            "/api/monitor/members/" + service.user_id("priya@test") + "/activity" +
                                query,
                            nullptr, token);
    }

    ServiceFixture service;
    std::string own_company;
    std::string other_company;
    std::string priya;
    std::string cara;
    std::string olga;
    std::string avery;
};

// Members may read the policy, but changing it takes an administrator of that very company.
TEST_F(MonitorRoutes, PolicyIsOffUntilAnAdministratorSwitchesIt) {
    EXPECT_EQ(service.call(verb::get, "/api/monitor/policy", nullptr, priya).json,
              nlohmann::json({{"data", {{"enabled", false}}}}));

    const Reply refused = switch_policy(priya, true);
    EXPECT_EQ(refused.status, 403);
    EXPECT_EQ(refused.json.at("error"), "Only your company's administrators can do that.");
    // Olga is an administrator, but of the other company, so naming this one does not help her.
    // The policy is read back next, because a refusal alone would not prove that nothing was
    // written.
    EXPECT_EQ(switch_policy(olga, true, {{"companyId", own_company}}).status, 403);
    EXPECT_FALSE(
        service.call(verb::get, "/api/monitor/policy", nullptr, priya).json["data"]["enabled"]);

    ASSERT_EQ(switch_policy(cara, true).status, 200);
    EXPECT_TRUE(
        service.call(verb::get, "/api/monitor/policy", nullptr, priya).json["data"]["enabled"]);
    // Another company's policy stays its own.
    EXPECT_FALSE(
        service.call(verb::get, "/api/monitor/policy", nullptr, olga).json["data"]["enabled"]);

    // A super administrator switches their own company only.
    EXPECT_EQ(switch_policy(avery, true, {{"companyId", other_company}}).status, 403);
    // Read as olga, since her company is the one the refused request named.
    EXPECT_FALSE(
        service.call(verb::get, "/api/monitor/policy", nullptr, olga).json["data"]["enabled"]);
    // An unknown company is answered just like a foreign one, so the reply does not tell which ids
    // exist.
    EXPECT_EQ(switch_policy(avery, true, {{"companyId", "no-such-company"}}).status, 403);
    // Naming one's own company is allowed and has the same effect as leaving it out.
    EXPECT_EQ(switch_policy(avery, false, {{"companyId", own_company}}).status, 200);
    EXPECT_EQ(switch_policy(cara, true, {{"companyId", other_company}}).status, 403);
    // Cara has the right to switch, so the 400 comes from the value: `enabled` has to be a JSON
    // boolean, and text is not converted.
    EXPECT_EQ(service.call(verb::put, "/api/monitor/policy", {{"enabled", "yes"}}, cara).status,
              400);
}

TEST_F(MonitorRoutes, UploadsAreRefusedAndNothingKeptWhileThePolicyIsOff) {
    const Reply refused =
        service.call(verb::post, "/api/monitor/activity", upload_of({sample(1)}), priya);
    // A conflict with the state of the company and not a fault in the body: the same kind of
    // upload succeeds further down, once the policy is on.
    EXPECT_EQ(refused.status, 409);
    EXPECT_EQ(refused.json.at("error"),
              "Monitoring is off for your company, so no activity is recorded.");
    ASSERT_EQ(switch_policy(cara, true).status, 200);
    // Listed after the switch-on, to show that the refused reading was not set aside and stored
    // later.
    EXPECT_EQ(list(cara).json.at("data"), nlohmann::json::array());

    ASSERT_EQ(
        service.call(verb::post, "/api/monitor/activity", upload_of({sample(2)}), priya).status,
        200);
    ASSERT_EQ(switch_policy(cara, false).status, 200);
    // A reading taken after the switch-off.
    const auto after_off = service.clock().now() + std::chrono::seconds(1);
    // One second past the service's clock puts the reading beyond the switch-off just made; a
    // reading from before it would still be accepted.
    EXPECT_EQ(
        service.call(verb::post, "/api/monitor/activity", upload_of({sample_at(after_off)}), priya)
            .status,
        409);
    // The one reading is that of minute 2, taken in while the policy was on; switching off does
    // not delete it.
    EXPECT_EQ(list(cara).json.at("meta").at("total"), 1);
}

// A device learns of a switch-off at its next policy check and then uploads what it still
// holds: what it took before the switch-off is kept, anything later is not.
TEST_F(MonitorRoutes, AfterASwitchOffOnlyTheReadingsTakenBeforeItAreKept) {
    using namespace std::chrono_literals;
    const auto upload = [&](const nlohmann::json& samples) {
        return service.call(verb::post, "/api/monitor/activity", upload_of(samples), priya);
    };
    ASSERT_EQ(switch_policy(cara, true).status, 200);
    // Leaves room for a reading at off - 2min, which then falls eight minutes after the switch-on.
    service.clock().advance(10min);
    // Read from the service's clock just before the switch, so a reading at `off` lies exactly on
    // the boundary.
    const auto off = service.clock().now();
    ASSERT_EQ(switch_policy(cara, false).status, 200);
    // The clock moves on before the second switch-off. If that one counted, the boundary would be
    // off + 1min and the reading at off + 30s would be stored too, making three instead of two.
    service.clock().advance(1min);
    // Switching off again does not move the switch-off.
    ASSERT_EQ(switch_policy(cara, false).status, 200);

    // An upload is filtered reading by reading: two of the three qualify, the one exactly at the
    // switch-off among them, and the reply says how many were stored.
    const Reply mixed = upload({sample_at(off - 2min), sample_at(off), sample_at(off + 30s)});
    ASSERT_EQ(mixed.status, 200);
    EXPECT_EQ(mixed.json["data"]["stored"], 2);
    // With no reading left to store, the whole upload is refused. The array is spelled out because
    // a single reading in plain braces would bind directly to the const reference, and no list
    // would be made.
    EXPECT_EQ(upload(nlohmann::json::array({sample_at(off + 30s)})).status, 409);
    const Reply listed = list(cara);
    EXPECT_EQ(listed.json["meta"]["total"], 2);
    EXPECT_EQ(listed.json["data"][0]["sampledAt"], to_iso8601(off));
    EXPECT_EQ(listed.json["data"][1]["sampledAt"], to_iso8601(off - 2min));

    // Switched on again, readings are kept again.
    ASSERT_EQ(switch_policy(cara, true).status, 200);
    // The clock now stands at off + 1min, later than the reading refused above, and the new
    // switch-on makes it acceptable.
    EXPECT_EQ(upload(nlohmann::json::array({sample_at(service.clock().now())})).status, 200);
    EXPECT_EQ(list(cara).json["meta"]["total"], 3);
}

TEST_F(MonitorRoutes, AdministratorsListAMembersReadingsNewestFirstInPages) {
    ASSERT_EQ(switch_policy(cara, true).status, 200);
    // The readings are sent oldest first and in two uploads, so the order of the listing cannot
    // simply be the order of a single body.
    const Reply stored = service.call(verb::post, "/api/monitor/activity",
                                      upload_of({sample(1), sample(2), sample(3)}), priya);
    ASSERT_EQ(stored.status, 200) << stored.body;
    EXPECT_EQ(stored.json.at("data").at("stored"), 3);
    ASSERT_EQ(service
                  .call(verb::post, "/api/monitor/activity",
                        upload_of({sample(4, nullptr), sample(5)}), priya)
                  .status,
              200);

    // Five readings in pages of two, newest first, are minutes 5 and 4, then 3 and 2, then 1. The
    // total counts all five, not those on the page.
    const Reply first = list(cara, "?page=1&pageSize=2");
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_EQ(first.json.at("meta"), nlohmann::json({{"page", 1}, {"pageSize", 2}, {"total", 5}}));
    ASSERT_EQ(first.json.at("data").size(), 2u);
    EXPECT_EQ(first.json["data"][0]["sampledAt"], "2026-03-01T09:05:00.000Z");
    // Minute 4 was sent with a null title, which has to come back as null and not as empty text.
    EXPECT_EQ(first.json["data"][1]["windowTitle"], nullptr);
    EXPECT_EQ(first.json["data"][0]["deviceLabel"], "desk-7 (linux)");
    // Avery is a super administrator of the same company and may list as cara does.
    const Reply last = list(avery, "?page=3&pageSize=2");
    ASSERT_EQ(last.json.at("data").size(), 1u);
    EXPECT_EQ(last.json["data"][0]["sampledAt"], "2026-03-01T09:01:00.000Z");

    // Pages count from 1 and the page size has an upper bound. "1e3" would be a number to a
    // lenient parser; only plain digits pass.
    for (const char* query : {"?page=0", "?pageSize=201", "?page=x", "?pageSize=1e3"})
        EXPECT_EQ(list(cara, query).status, 400) << query;
}

TEST_F(MonitorRoutes, ReadingsAreHiddenFromMembersAndOtherCompanies) {
    ASSERT_EQ(switch_policy(cara, true).status, 200);
    ASSERT_EQ(
        service.call(verb::post, "/api/monitor/activity", upload_of({sample(1)}), priya).status,
        200);
    // Members are refused even for their own readings.
    EXPECT_EQ(list(priya).status, 403);
    EXPECT_EQ(list(service.sign_in("theo@test")).status, 403);
    // An administrator from outside gets 404, the same answer cara gets for an id that does not
    // exist, so the reply does not confirm that the member exists.
    const Reply other = list(olga);
    EXPECT_EQ(other.status, 404);
    // The body is searched for the window title, since a correct status could still come with the
    // data.
    EXPECT_FALSE(other.body.find("Inbox") != std::string::npos);
    EXPECT_EQ(service.call(verb::get, "/api/monitor/members/nobody/activity", nullptr, cara).status,
              404);
    EXPECT_EQ(list("").status, 401);
}

TEST_F(MonitorRoutes, ASuperAdminOfAnotherCompanyNeitherReadsNorChangesIt) {
    auto& services = service.app().services();
    (void)services.users.create(NewUser{other_company, "sasha@test", "Sasha Super", "SUPER_ADMIN"});
    const std::string sasha = service.sign_in("sasha@test");
    ASSERT_EQ(switch_policy(cara, true).status, 200);
    ASSERT_EQ(
        service.call(verb::post, "/api/monitor/activity", upload_of({sample(1)}), priya).status,
        200);
    // A consent with the device label is stored first, so that the search for "desk-7" below has
    // something to find if the consent list leaked.
    ASSERT_EQ(
        service.call(verb::post, "/api/monitor/consent", {{"deviceLabel", "desk-7 (linux)"}}, priya)
            .status,
        200);

    const std::string member = "/api/monitor/members/" + service.user_id("priya@test");
    struct Case {
        verb method;
        std::string target;
        nlohmann::json body;
        int status;
    };
    // Reads of a foreign company answer 404, as for an unknown member, while the policy change
    // answers 403.
    const Case cases[] = {
        {verb::get, member + "/activity", nullptr, 404},
        {verb::get, member + "/consents", nullptr, 404},
        {verb::put, "/api/monitor/policy", {{"enabled", false}, {"companyId", own_company}}, 403},
    };
    for (const Case& c : cases) {
        const Reply reply = service.call(c.method, c.target, c.body, sasha);
        EXPECT_EQ(reply.status, c.status) << c.target;
        EXPECT_EQ(reply.body.find("desk-7"), std::string::npos) << c.target;
        EXPECT_EQ(reply.body.find("Inbox"), std::string::npos) << c.target;
    }
    // The refused request asked for false, so a policy that is still on shows that it had no
    // effect.
    EXPECT_TRUE(
        service.call(verb::get, "/api/monitor/policy", nullptr, priya).json["data"]["enabled"]);
    // The same routes serve the Super Admin's own company.
    EXPECT_EQ(service.call(verb::get, member + "/activity", nullptr, avery).status, 200);
    EXPECT_EQ(service.call(verb::get, member + "/consents", nullptr, avery).status, 200);
}

TEST_F(MonitorRoutes, MalformedUploadsAreRefusedWithASentence) {
    ASSERT_EQ(switch_policy(cara, true).status, 200);
    // Replaces one field of a good reading, so that this value is the only reason for a refusal.
    auto with = [](const char* key, nlohmann::json value) {
        nlohmann::json one = sample(1);
        one[key] = std::move(value);
        return upload_of({one});
    };
    nlohmann::json too_many = nlohmann::json::array();
    for (int i = 0; i < 301; ++i)
        too_many.push_back(sample(1));
    // A field the service does not know is refused and not dropped in silence; a missing one is
    // refused as well.
    nlohmann::json extra = sample(1);
    extra["screenshot"] = "...";
    nlohmann::json missing = sample(1);
    missing.erase("active");
    // Each body breaks one rule: the shape of the list, the indicator, the device label, or the
    // kind or length of one field. A time needs milliseconds and a Z, so a missing fraction, a
    // blank for the T and an offset all fail, and month 13 fails although its shape is right.
    const nlohmann::json bad_bodies[] = {
        upload_of(nlohmann::json::array()),
        upload_of(too_many),
        upload_of("not a list"),
        upload_of({extra}),
        upload_of({missing}),
        upload_of({42}),
        {{"deviceLabel", "d"}, {"samples", {sample(1)}}},
        {{"deviceLabel", "d"}, {"indicatorShown", false}, {"samples", {sample(1)}}},
        {{"deviceLabel", ""}, {"indicatorShown", true}, {"samples", {sample(1)}}},
        {{"deviceLabel", std::string(301, 'd')},
         {"indicatorShown", true},
         {"samples", {sample(1)}}},
        {{"indicatorShown", true}, {"samples", {sample(1)}}},
        with("activeApp", 7),
        with("activeApp", std::string(201, 'a')),
        with("windowTitle", std::string(1001, 't')),
        with("windowTitle", nlohmann::json::array()),
        with("idleSeconds", -1),
        with("idleSeconds", 1.5),
        with("idleSeconds", "60"),
        with("active", 1),
        with("sampledAt", "2026-03-01T09:00:00Z"),
        with("sampledAt", "2026-03-01 09:00:00.000Z"),
        with("sampledAt", "2026-13-01T09:00:00.000Z"),
        with("sampledAt", "2026-03-01T09:00:00.000+01:00"),
        with("sampledAt", nullptr),
    };
    // The failure text is cut to 200 characters because the body with 301 readings is very long.
    for (const auto& body : bad_bodies) {
        const Reply reply = service.call(verb::post, "/api/monitor/activity", body, priya);
        EXPECT_EQ(reply.status, 400) << body.dump().substr(0, 200);
        EXPECT_TRUE(reply.json.at("error").is_string());
    }
    // None of the refused bodies may leave a reading behind, not even the one with 301 good
    // readings.
    EXPECT_EQ(list(cara).json.at("meta").at("total"), 0);
    // The limits themselves are allowed.
    EXPECT_EQ(service
                  .call(verb::post, "/api/monitor/activity",
                        with("windowTitle", std::string(1000, 't')), priya)
                  .status,
              200);
}

TEST_F(MonitorRoutes, ConsentNeedsADeviceLabel) {
    // The policy was never switched on in this test, so consent is accepted while monitoring is
    // still off.
    EXPECT_EQ(
        service.call(verb::post, "/api/monitor/consent", {{"deviceLabel", "desk-7 (linux)"}}, priya)
            .status,
        200);
    EXPECT_EQ(
        service.call(verb::post, "/api/monitor/consent", nlohmann::json::object(), priya).status,
        400);
    // No token is passed here, and the missing session is reported although the body is good.
    EXPECT_EQ(service.call(verb::post, "/api/monitor/consent", {{"deviceLabel", "d"}}).status, 401);
}

} // namespace
} // namespace orvane::server::testing
