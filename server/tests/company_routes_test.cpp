// The company administration API through the router: who may call it, the rules that keep a
// company administrable, removals now and on a date, invitations and module access.

#include "core/iso_time.h"
#include "storage/user_store.h"
#include "support/service_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace orvane::server::testing {
namespace {

using http::verb;
using nlohmann::json;
using namespace std::chrono_literals;

// Midnight in the clock's own day count, always strictly ahead of now: 15:30 gives 00:00 of the
// next day, and exactly 00:00 gives the midnight 24 hours later. It is at most 24 hours away,
// which is why advancing the clock by 25 hours is enough to pass it.
std::string tomorrow_midnight(const FakeClock& clock) {
    return to_iso8601(std::chrono::floor<std::chrono::days>(clock.now()) + 24h);
}

// Sets up two companies for every test. The fixture's own company holds Priya, Avery and Theo and
// gains Jordan as a Company Admin; Elsewhere Inc holds Olga, its Company Admin, so that calls
// across the company boundary can be tried.
class CompanyRoutes : public ::testing::Test {
  protected:
    CompanyRoutes() : service(events, events) {
        auto& services = service.app().services();
        // Jordan's company is read from Priya's record, so both belong to the company the fixture
        // created and not to a new one.
        const std::string company =
            services.users.find(service.user_id("priya@test"))->value().company_id;
        jordan_id =
            services.users.create({company, "jordan@test", "Jordan Blake", "COMPANY_ADMIN"})->id;
        auto elsewhere = services.companies.create("Elsewhere Inc", {"TEAM_CHAT"});
        olga_id =
            services.users.create({elsewhere->id, "olga@else.test", "Olga Out", "COMPANY_ADMIN"})
                ->id;
        // Signing in comes after the accounts are created, since Jordan has no account before that
        // point.
        jordan = service.sign_in("jordan@test");
        priya = service.sign_in("priya@test");
    }

    // Reads the jordan field on each call, so a test that signs Jordan in again and stores the new
    // token there changes the caller of every later as_jordan.
    Reply as_jordan(verb method, const std::string& target, const json& body = nullptr) {
        return service.call(method, target, body, jordan);
    }

    // Keeps the order the server lists members in, which the tests compare exactly. A refused call
    // has no "data", so at() throws and the test fails instead of seeing an empty list.
    std::vector<std::string> member_emails(const std::string& token) {
        std::vector<std::string> emails;
        const Reply members = service.call(verb::get, "/api/company/members", nullptr, token);
        for (const json& member : members.json.at("data"))
            emails.push_back(member.at("email"));
        return emails;
    }

    const std::string& id(const std::string& email) { return service.user_id(email); }

    // Declared before service because members are constructed in declaration order and the service
    // records into this object. Moving it below service would hand the constructor an object that
    // does not exist yet.
    RecordingEvents events;
    ServiceFixture service;
    std::string jordan_id;
    std::string olga_id;
    std::string jordan;
    std::string priya;
};

// Walks one table of routes with three callers: no token gives 401, a signed-in USER gives 403,
// and another company's administrator gives 404 for an id outside her company.
TEST_F(CompanyRoutes, OnlyTheCompanysAdministratorsReachItsMembersAndInvites) {
    const std::string priya_id = id("priya@test");
    const std::string avery = service.sign_in("avery@test");
    const std::string olga = service.sign_in("olga@else.test");
    // A real pending invitation, so that Olga's 404 on it comes from the company boundary and not
    // from an id that does not exist.
    const std::string invite_id =
        as_jordan(verb::post, "/api/company/invites", {{"email", "nina@test"}, {"role", "USER"}})
            .json.at("data")
            .at("id");

    struct Case {
        verb method;
        std::string target;
        json body;
    };
    // The bodies are ones an administrator could send, so a refusal comes from who is calling and
    // not from a malformed request.
    const std::vector<Case> routes = {
        {verb::get, "/api/company/members", nullptr},
        {verb::patch, "/api/company/members/" + priya_id + "/role", {{"role", "SALES_REP"}}},
        {verb::post, "/api/company/members/" + priya_id + "/remove", json::object()},
        {verb::post, "/api/company/members/" + priya_id + "/cancel-removal", json::object()},
        {verb::get, "/api/company/invites", nullptr},
        {verb::post, "/api/company/invites", {{"email", "x@test"}, {"role", "USER"}}},
        {verb::delete_, "/api/company/invites/" + invite_id, nullptr},
        {verb::get, "/api/company/module-access", nullptr},
        {verb::put, "/api/company/module-access", {{"access", json::array()}}},
    };
    for (const Case& route : routes) {
        const std::string what = route.target + " " + std::string(http::to_string(route.method));
        EXPECT_EQ(service.call(route.method, route.target, route.body).status, 401) << what;
        EXPECT_EQ(service.call(route.method, route.target, route.body, priya).status, 403) << what;
        // Olga is tried only on routes that carry an id of Jordan's company. The others act on her
        // own company and could succeed: the POST would create an invitation for x@test there and
        // break the empty list expected below.
        const bool names_an_id = route.target.find(priya_id) != std::string::npos ||
                                 route.target.find(invite_id) != std::string::npos;
        if (names_an_id) {
            EXPECT_EQ(service.call(route.method, route.target, route.body, olga).status, 404)
                << what;
        }
    }
    // Another company's administrator sees only their own company.
    EXPECT_EQ(member_emails(olga), std::vector<std::string>{"olga@else.test"});
    EXPECT_TRUE(
        service.call(verb::get, "/api/company/invites", nullptr, olga).json.at("data").empty());
    // A Super Admin administers their company like its Company Admins.
    EXPECT_EQ(member_emails(avery).size(), 4u);
    // Nothing above changed Priya.
    const Reply members = as_jordan(verb::get, "/api/company/members");
    // The PATCH in the table asked for SALES_REP and another route asked for removal, so a role
    // still at USER and a null date show that the refused calls wrote nothing.
    for (const json& member : members.json.at("data"))
        if (member.at("id") == priya_id) {
            EXPECT_EQ(member.at("role"), "USER");
            EXPECT_TRUE(member.at("scheduledRemovalAt").is_null());
        }
}

// Two different refusals: SUPER_ADMIN as a new role is an invalid value (400), while any change to
// someone who already holds it is forbidden (403), whether the removal is immediate or scheduled.
TEST_F(CompanyRoutes, SuperAdminsCanNeitherBeGivenNorChangedNorRemoved) {
    const std::string avery_id = id("avery@test");
    const Reply give = as_jordan(verb::patch, "/api/company/members/" + id("priya@test") + "/role",
                                 {{"role", "SUPER_ADMIN"}});
    EXPECT_EQ(give.status, 400);
    EXPECT_EQ(give.json.at("error"), "Choose one of the listed roles.");
    EXPECT_EQ(
        as_jordan(verb::patch, "/api/company/members/" + avery_id + "/role", {{"role", "USER"}})
            .status,
        403);
    EXPECT_EQ(as_jordan(verb::post, "/api/company/members/" + avery_id + "/remove", json::object())
                  .status,
              403);
    EXPECT_EQ(as_jordan(verb::post, "/api/company/members/" + avery_id + "/remove",
                        {{"scheduledFor", tomorrow_midnight(service.clock())}})
                  .status,
              403);
}

// Covers the three ways a company could lose its last administrator: a role change, an immediate
// removal and a scheduled one. The scheduled one is refused when it is requested, not when its
// date arrives.
TEST_F(CompanyRoutes, TheLastCompanyAdminCanNeitherBeDemotedNorRemoved) {
    const std::string me = "/api/company/members/" + jordan_id;
    // The bodies are spelled json{...} so that all three pairs have the same type, which deducing
    // the list's element type requires.
    for (const auto& [target, body] :
         {std::pair{me + "/role", json{{"role", "USER"}}},
          std::pair{me + "/remove", json::object()},
          std::pair{me + "/remove", json{{"scheduledFor", tomorrow_midnight(service.clock())}}}}) {
        // The HTTP method follows from the target: the role route takes PATCH and the remove route
        // takes POST.
        const Reply refused =
            as_jordan(target == me + "/role" ? verb::patch : verb::post, target, body);
        EXPECT_EQ(refused.status, 409) << target;
        EXPECT_EQ(refused.json.at("error"), "Your company needs at least one Company Admin. Make "
                                            "someone else a Company Admin first.");
    }
    // A second admin who is leaving does not count.
    const std::string priya_path = "/api/company/members/" + id("priya@test");
    // From here two people hold COMPANY_ADMIN. Scheduling Priya's removal makes Jordan the last
    // one who counts, so his demotion is still refused; cancelling it makes her count again, and
    // the same kind of request then succeeds.
    ASSERT_EQ(as_jordan(verb::patch, priya_path + "/role", {{"role", "COMPANY_ADMIN"}}).status,
              200);
    ASSERT_EQ(as_jordan(verb::post, priya_path + "/remove",
                        {{"scheduledFor", tomorrow_midnight(service.clock())}})
                  .status,
              200);
    EXPECT_EQ(as_jordan(verb::patch, me + "/role", {{"role", "USER"}}).status, 409);
    ASSERT_EQ(as_jordan(verb::post, priya_path + "/cancel-removal", json::object()).status, 200);
    // Must come last among the role changes, because Jordan's own token loses its administrator
    // rights with it.
    const Reply demoted = as_jordan(verb::patch, me + "/role", {{"role", "HR_MANAGER"}});
    EXPECT_EQ(demoted.status, 200);
    EXPECT_EQ(demoted.json.at("data").at("role"), "HR_MANAGER");
    // The role applies at once: Jordan is no administrator any more.
    EXPECT_EQ(as_jordan(verb::get, "/api/company/members").status, 403);
}

// The group and its message are made first, while Priya's token still works. Jordan is a member of
// the group so that he can read the thread once she is gone.
TEST_F(CompanyRoutes, RemovingNowEndsTheSessionAndKeepsWhatTheyWrote) {
    const std::string priya_id = id("priya@test");
    const Reply group =
        service.call(verb::post, "/api/chat/channels",
                     {{"type", "GROUP"}, {"name", "Launch"}, {"memberIds", {jordan_id}}}, priya);
    ASSERT_EQ(group.status, 201) << group.body;
    const std::string channel = group.json.at("data").at("id");
    ASSERT_EQ(service
                  .call(verb::post, "/api/chat/channels/" + channel + "/messages",
                        {{"body", "hello"}}, priya)
                  .status,
              201);

    const Reply removed =
        as_jordan(verb::post, "/api/company/members/" + priya_id + "/remove", json::object());
    ASSERT_EQ(removed.status, 200) << removed.body;
    // The whole object is compared: an immediate removal answers with "removed" alone, while a
    // scheduled one answers false and includes the member.
    EXPECT_EQ(removed.json.at("data"), json({{"removed", true}}));
    // The token issued before the removal stops working on the very next request, without waiting
    // for it to expire.
    EXPECT_EQ(service.call(verb::get, "/auth/me", nullptr, priya).status, 401);
    // Exactly one notice that her sessions ended, carrying her id and nobody else's.
    EXPECT_EQ(events.ended_users, std::vector<std::string>{priya_id});
    EXPECT_EQ(member_emails(jordan),
              (std::vector<std::string>{"avery@test", "jordan@test", "theo@test"}));
    // No code is sent to a removed address.
    service.mailer().take();
    service.call(verb::post, "/auth/otp/request", {{"email", "priya@test"}});
    EXPECT_TRUE(service.mailer().take().empty());
    // Her message keeps its author.
    const Reply thread = as_jordan(verb::get, "/api/chat/channels/" + channel + "/messages");
    ASSERT_EQ(thread.status, 200);
    // The author's name is still resolved although Priya is no longer in the member list, so
    // removal must not erase the record that messages point to.
    EXPECT_EQ(thread.json.at("data").at(0).at("author").at("fullName"), "Priya Shah")
        << thread.body;
}

TEST_F(CompanyRoutes, AScheduledRemovalHappensOnItsDateUnlessCancelled) {
    const std::string priya_path = "/api/company/members/" + id("priya@test");
    const std::string date = tomorrow_midnight(service.clock());
    // Three kinds of bad date: text that is not a timestamp, a valid timestamp an hour in the
    // past, and a number where a string is expected.
    for (const json& bad :
         {json("tomorrow"), json(to_iso8601(service.clock().now() - 1h)), json(5)})
        EXPECT_EQ(as_jordan(verb::post, priya_path + "/remove", {{"scheduledFor", bad}}).status,
                  400)
            << bad;
    // Past 2262 the clock cannot hold the date: refused as such, never taken as another day.
    for (const char* far : {"2611-07-31T00:00:00.000Z", "4060-01-01T00:00:00.000Z"}) {
        const Reply refused =
            as_jordan(verb::post, priya_path + "/remove", {{"scheduledFor", far}});
        EXPECT_EQ(refused.status, 400) << far;
        EXPECT_EQ(refused.json.at("error"), "Pick a valid removal date.") << far;
    }

    const Reply scheduled = as_jordan(verb::post, priya_path + "/remove", {{"scheduledFor", date}});
    ASSERT_EQ(scheduled.status, 200) << scheduled.body;
    EXPECT_EQ(scheduled.json.at("data").at("removed"), false);
    // The date comes back as the same text that was sent, so storing and formatting it must not
    // shift it or change its precision.
    EXPECT_EQ(scheduled.json.at("data").at("member").at("scheduledRemovalAt"), date);

    // The test runs the due removals itself and reads the number carried out, so the result
    // depends only on the fake clock.
    auto& removals = service.app().services().removals;
    // Before the date nothing is due and Priya's session goes on working; scheduling alone takes
    // nothing away from her.
    EXPECT_EQ(*removals.run_due(), 0u);
    EXPECT_EQ(service.call(verb::get, "/auth/me", nullptr, priya).status, 200);
    // 25 hours passes the scheduled midnight whatever time of day the clock started at.
    service.clock().advance(25h);
    EXPECT_EQ(*removals.run_due(), 1u);
    EXPECT_EQ(service.call(verb::get, "/auth/me", nullptr, priya).status, 401);
    EXPECT_EQ(events.ended_users, std::vector<std::string>{id("priya@test")});

    // The second half schedules Theo's removal, using the clock as it stands now, and cancels it
    // before the date.
    const std::string theo_path = "/api/company/members/" + id("theo@test");
    ASSERT_EQ(as_jordan(verb::post, theo_path + "/remove",
                        {{"scheduledFor", tomorrow_midnight(service.clock())}})
                  .status,
              200);
    const Reply cancelled = as_jordan(verb::post, theo_path + "/cancel-removal", json::object());
    EXPECT_TRUE(cancelled.json.at("data").at("scheduledRemovalAt").is_null());
    // Well past the cancelled midnight, so a schedule that was left behind would be carried out by
    // the next run and counted.
    service.clock().advance(48h);
    EXPECT_EQ(*removals.run_due(), 0u);
    EXPECT_EQ(member_emails(jordan),
              (std::vector<std::string>{"avery@test", "jordan@test", "theo@test"}));
}

// Follows an invitation from sending to acceptance. No separate step accepts it: the first sign-in
// with the invited address creates the account with the invitation's role and company.
TEST_F(CompanyRoutes, AnInvitationIsAcceptedBySigningIn) {
    const Reply invited = as_jordan(verb::post, "/api/company/invites",
                                    {{"email", " Nina@Test "}, {"role", "HR_MANAGER"}});
    ASSERT_EQ(invited.status, 201) << invited.body;
    // The address is trimmed and lower-cased before it is stored, so " Nina@Test " becomes
    // "nina@test" and matches however the person types it later.
    EXPECT_EQ(invited.json.at("data").at("email"), "nina@test");
    EXPECT_EQ(invited.json.at("data").at("expired"), false);
    // An invitation lasts seven days. The clock's time is cut to milliseconds before comparing
    // because the ISO text carries no finer precision.
    EXPECT_EQ(*parse_iso8601(invited.json.at("data").at("expiresAt").get<std::string>()),
              std::chrono::floor<std::chrono::milliseconds>(service.clock().now()) + 24h * 7);
    const auto mails = service.mailer().take();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].to, "nina@test");
    // The mail shows the role in words: HR_MANAGER is written as "Hr Manager".
    EXPECT_NE(mails[0].text.find("Hr Manager"), std::string::npos) << mails[0].text;
    EXPECT_EQ(as_jordan(verb::get, "/api/company/invites").json.at("data").size(), 1u);

    const std::string nina = service.sign_in("nina@test");
    const json me = service.call(verb::get, "/auth/me", nullptr, nina).json;
    EXPECT_EQ(me.at("role"), "HR_MANAGER");
    // With no name on the invitation, the part of the address before the @ becomes the full name.
    EXPECT_EQ(me.at("fullName"), "nina");
    EXPECT_EQ(me.at("companyName"), "Test Company");
    // Accepting uses the invitation up, so it leaves the list, and the company grows from four
    // members to five.
    EXPECT_TRUE(as_jordan(verb::get, "/api/company/invites").json.at("data").empty());
    EXPECT_EQ(member_emails(jordan).size(), 5u);
}

// One invitation is left to expire and one is revoked; neither may lead to a sign-in code or an
// account.
TEST_F(CompanyRoutes, ExpiredAndRevokedInvitationsDoNothing) {
    ASSERT_EQ(
        as_jordan(verb::post, "/api/company/invites", {{"email", "old@test"}, {"role", "USER"}})
            .status,
        201);
    const Reply revoked =
        as_jordan(verb::post, "/api/company/invites", {{"email", "gone@test"}, {"role", "USER"}});
    ASSERT_EQ(as_jordan(verb::delete_, "/api/company/invites/" +
                                           revoked.json.at("data").at("id").get<std::string>())
                  .status,
              200);
    service.mailer().take();
    // One second past the seven-day lifetime, just enough for old@test to count as expired.
    service.clock().advance(24h * 7 + 1s);
    // Signs in again after the week-long jump and stores the token in the field as_jordan reads,
    // so the calls below use the fresh session.
    jordan = service.sign_in("jordan@test");
    // An expired invitation stays in the list, marked as expired, so an administrator can still
    // see it and send it again.
    EXPECT_EQ(as_jordan(verb::get, "/api/company/invites").json.at("data").at(0).at("expired"),
              true);

    for (const std::string email : {"old@test", "gone@test"}) {
        // The answer to the request is not what matters here: the address gets no code, and
        // guessing one at the verify step is refused with 400.
        service.call(verb::post, "/auth/otp/request", {{"email", email}});
        EXPECT_EQ(service.last_code(email), "") << email;
        EXPECT_EQ(
            service.call(verb::post, "/auth/otp/verify", {{"email", email}, {"otp", "123456"}})
                .status,
            400);
    }
    // An expired invitation can be sent again, and the new one takes its place.
    const Reply again =
        as_jordan(verb::post, "/api/company/invites", {{"email", "old@test"}, {"role", "USER"}});
    EXPECT_EQ(again.status, 201);
    const json listed = as_jordan(verb::get, "/api/company/invites").json.at("data");
    // One entry, not two: the new invitation replaces the expired one, and the id comparison shows
    // that the survivor is the new one.
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed.at(0).at("id"), again.json.at("data").at("id"));
    EXPECT_EQ(listed.at(0).at("expired"), false);
}

// The optional name is trimmed, a name of only spaces is stored as null, and one of 101 characters
// is refused with 400.
TEST_F(CompanyRoutes, AnInvitationMayNameThePersonItInvites) {
    const Reply named =
        as_jordan(verb::post, "/api/company/invites",
                  {{"email", "nina@test"}, {"role", "USER"}, {"fullName", " Nina Patel "}});
    ASSERT_EQ(named.status, 201) << named.body;
    EXPECT_EQ(named.json.at("data").at("fullName"), "Nina Patel");
    const Reply blank = as_jordan(verb::post, "/api/company/invites",
                                  {{"email", "omar@test"}, {"role", "USER"}, {"fullName", "  "}});
    ASSERT_EQ(blank.status, 201) << blank.body;
    EXPECT_TRUE(blank.json.at("data").at("fullName").is_null());
    EXPECT_EQ(
        as_jordan(verb::post, "/api/company/invites",
                  {{"email", "lena@test"}, {"role", "USER"}, {"fullName", std::string(101, 'a')}})
            .status,
        400);

    // The name on the invitation becomes the account's full name. Omar's was blank, so his falls
    // back to the part of his address before the @.
    const std::string nina = service.sign_in("nina@test");
    EXPECT_EQ(service.call(verb::get, "/auth/me", nullptr, nina).json.at("fullName"), "Nina Patel");
    const std::string omar = service.sign_in("omar@test");
    EXPECT_EQ(service.call(verb::get, "/auth/me", nullptr, omar).json.at("fullName"), "omar");
}

TEST_F(CompanyRoutes, InvitationsAreRefusedWithAReason) {
    // This invitation has to exist first: it is what the "already pending" case below runs into.
    as_jordan(verb::post, "/api/company/invites", {{"email", "nina@test"}, {"role", "USER"}});
    struct Case {
        json body;
        int status;
        std::string error;
    };
    const Case cases[] = {
        {{{"email", "priya@test"}, {"role", "USER"}},
         409,
         "Someone with that email address is already in your company."},
        {{{"email", "OLGA@else.test"}, {"role", "USER"}},
         409,
         "Someone with that email address already belongs to another company."},
        {{{"email", "nina@test"}, {"role", "USER"}},
         409,
         "An invite to that address is already pending."},
        {{{"email", "not an address"}, {"role", "USER"}}, 400, "Enter a valid email address."},
        {{{"email", "new@test"}, {"role", "SUPER_ADMIN"}}, 400, "Choose one of the listed roles."},
        {{{"email", "new@test"}}, 400, "Choose one of the listed roles."},
    };
    for (const Case& c : cases) {
        const Reply reply = as_jordan(verb::post, "/api/company/invites", c.body);
        EXPECT_EQ(reply.status, c.status) << c.body;
        EXPECT_EQ(reply.json.value("error", ""), c.error) << c.body;
    }
    // Still only Nina's first invitation, so none of the refused requests left anything behind.
    EXPECT_EQ(as_jordan(verb::get, "/api/company/invites").json.at("data").size(), 1u);
}

TEST_F(CompanyRoutes, SomeoneRemovedAndInvitedBackStartsWithNewTokens) {
    const std::string priya_id = id("priya@test");
    ASSERT_EQ(as_jordan(verb::post, "/api/company/members/" + priya_id + "/remove", json::object())
                  .status,
              200);
    // Puts the new sign-in at a later time than the removal, so the old and new tokens are not
    // issued at the same moment.
    service.clock().advance(5s);
    ASSERT_EQ(as_jordan(verb::post, "/api/company/invites",
                        {{"email", "priya@test"}, {"role", "SALES_REP"}})
                  .status,
              201);
    const std::string fresh = service.sign_in("priya@test");
    const json me = service.call(verb::get, "/auth/me", nullptr, fresh).json;
    // The same account is revived under its old id, but with the role of the new invitation and
    // not the USER role held before.
    EXPECT_EQ(me.at("id"), priya_id);
    EXPECT_EQ(me.at("role"), "SALES_REP");
    // Reviving the account must not revive its old tokens: the one from before the removal stays
    // refused.
    EXPECT_EQ(service.call(verb::get, "/auth/me", nullptr, priya).status, 401);
}

// Carl goes from Elsewhere Inc to the Test Company and back. At each stop his reads must show
// nothing of the old conversations, while Olga, who stays, keeps them.
TEST_F(CompanyRoutes, SomeoneMovedToAnotherCompanyLosesEverythingOfTheOldOneForGood) {
    auto& services = service.app().services();
    const std::string elsewhere = services.users.find(olga_id)->value().company_id;
    const std::string carl_id =
        services.users.create({elsewhere, "carl@else.test", "Carl Moved", "USER"})->id;
    const std::string olga = service.sign_in("olga@else.test");
    std::string carl = service.sign_in("carl@else.test");
    // Posts a message and expects 201, so that a later check for missing text cannot pass merely
    // because the message was never stored.
    auto post = [&](const std::string& token, const std::string& channel, const json& body) {
        const Reply posted =
            service.call(verb::post, "/api/chat/channels/" + channel + "/messages", body, token);
        EXPECT_EQ(posted.status, 201) << posted.body;
    };

    // Carl runs a group of the old company and has a direct conversation there.
    const std::string group =
        service
            .call(verb::post, "/api/chat/channels",
                  {{"type", "GROUP"}, {"name", "Old plans"}, {"memberIds", {olga_id}}}, carl)
            .json.at("data")
            .at("id");
    const std::string direct = service
                                   .call(verb::post, "/api/chat/channels",
                                         {{"type", "DIRECT"}, {"memberIds", {carl_id}}}, olga)
                                   .json.at("data")
                                   .at("id");
    const Reply file = service.upload("/api/chat/attachments/upload", olga, "secret-plans.txt",
                                      "text/plain", "the plans");
    ASSERT_EQ(file.status, 201) << file.body;
    // The upload's reply is passed back whole as the message's attachment, which links the file to
    // the group.
    const json attachment = file.json.at("data");
    post(olga, group, {{"body", "old news"}, {"attachments", {attachment}}});
    post(olga, direct, {{"body", "old whisper"}});
    // The starting point: Carl sees two conversations and one library file. Without it, the empty
    // lists expected later would prove nothing.
    ASSERT_EQ(service.call(verb::get, "/api/chat/channels", nullptr, carl).json.at("data").size(),
              2u);
    ASSERT_EQ(service.call(verb::get, "/api/chat/library", nullptr, carl).json.at("data").size(),
              1u);

    // Removed there, invited here. The group he left hears of it.
    events.sent.clear();
    ASSERT_EQ(
        service
            .call(verb::post, "/api/company/members/" + carl_id + "/remove", json::object(), olga)
            .status,
        200);
    // One event for the group, sent to Olga alone. Carl is no longer among its recipients, and the
    // direct conversation causes no event.
    ASSERT_EQ(events.sent.size(), 1u);
    EXPECT_EQ(events.sent[0].type, "members_updated");
    EXPECT_EQ(events.sent[0].data, json({{"id", group}}));
    EXPECT_EQ(events.sent[0].user_ids, std::vector<std::string>{olga_id});
    ASSERT_EQ(as_jordan(verb::post, "/api/company/invites",
                        {{"email", "carl@else.test"}, {"role", "USER"}})
                  .status,
              201);
    carl = service.sign_in("carl@else.test");
    ASSERT_EQ(service.call(verb::get, "/auth/me", nullptr, carl).json.at("companyName"),
              "Test Company");

    // Cleared again so that the two events counted below are the ones for Olga's two posts. Carl's
    // id must be in neither, though his account is active again in another company.
    events.sent.clear();
    post(olga, group, {{"body", "new news"}});
    post(olga, direct, {{"body", "new whisper"}});
    ASSERT_EQ(events.sent.size(), 2u);
    for (const SentEvent& event : events.sent)
        EXPECT_EQ(std::count(event.user_ids.begin(), event.user_ids.end(), carl_id), 0)
            << event.type;

    const std::string attachment_id = attachment.at("id");
    // Lists answer 200 but must be empty, the archived list included, so that the conversations
    // are not merely moved there. Anything addressed by its old id answers 404.
    const std::vector<std::pair<std::string, int>> reads = {
        {"/api/chat/channels", 200},
        {"/api/chat/channels?archived=true", 200},
        {"/api/chat/library", 200},
        {"/api/chat/channels/" + group + "/messages", 404},
        {"/api/chat/channels/" + direct + "/messages", 404},
        {"/api/chat/attachments/" + attachment_id + "/download", 404},
    };
    // Takes the token as a parameter because it runs twice, after each move. It also searches
    // every body, 404s included, for words from the old names and messages; "news" and "whisper"
    // match the texts from both before and after Carl left.
    auto nothing_of_the_old_company = [&](const std::string& token) {
        for (const auto& [target, status] : reads) {
            const Reply reply = service.call(verb::get, target, nullptr, token);
            EXPECT_EQ(reply.status, status) << target << ": " << reply.body;
            if (status == 200) {
                EXPECT_TRUE(reply.json.at("data").empty()) << target << ": " << reply.body;
            }
            for (const char* secret : {"Old plans", "news", "whisper", "secret-plans"})
                EXPECT_EQ(reply.body.find(secret), std::string::npos) << target << ": " << secret;
        }
    };
    nothing_of_the_old_company(carl);

    // The group he ran passed to Olga; her direct conversation still names him.
    const json olgas = service.call(verb::get, "/api/chat/channels", nullptr, olga).json.at("data");
    ASSERT_EQ(olgas.size(), 2u);
    for (const json& channel : olgas) {
        if (channel.at("id") == group) {
            EXPECT_TRUE(channel.at("isAdmin"));
            EXPECT_EQ(channel.at("members").size(), 1u);
        } else {
            // Olga started this conversation and is listed first, which puts Carl at index 1.
            EXPECT_EQ(channel.at("members").at(1).at("id"), carl_id);
        }
    }

    // Coming back to the old company does not bring the old conversations back either.
    ASSERT_EQ(
        as_jordan(verb::post, "/api/company/members/" + carl_id + "/remove", json::object()).status,
        200);
    ASSERT_EQ(service
                  .call(verb::post, "/api/company/invites",
                        {{"email", "carl@else.test"}, {"role", "USER"}}, olga)
                  .status,
              201);
    carl = service.sign_in("carl@else.test");
    nothing_of_the_old_company(carl);
    // Opening a direct conversation with the same person must create a new one. Finding the
    // earlier one by its pair of members would hand Carl the old messages again.
    const Reply fresh = service.call(verb::post, "/api/chat/channels",
                                     {{"type", "DIRECT"}, {"memberIds", {olga_id}}}, carl);
    ASSERT_EQ(fresh.status, 201) << fresh.body;
    EXPECT_NE(fresh.json.at("data").at("id"), direct);
    EXPECT_TRUE(fresh.json.at("data").at("lastMessage").is_null());
}

TEST_F(CompanyRoutes, TheFirstCompanysInvitationStandsAndItsMailNamesTheCompany) {
    const std::string olga = service.sign_in("olga@else.test");
    // Drops the sign-in mails from the setup and from Olga, so the invitation is the only mail
    // counted below.
    service.mailer().take();
    ASSERT_EQ(as_jordan(verb::post, "/api/company/invites",
                        {{"email", "newhire@test"}, {"role", "HR_MANAGER"}})
                  .status,
              201);
    const auto mails = service.mailer().take();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_NE(mails[0].subject.find("Test Company"), std::string::npos) << mails[0].subject;
    EXPECT_NE(mails[0].text.find("join Test Company on Orvane Chat"), std::string::npos)
        << mails[0].text;

    // The different capitals show that the pending invitation is found by the normalised address,
    // across companies. The refused request sends no mail and leaves nothing in Olga's list.
    const Reply second = service.call(verb::post, "/api/company/invites",
                                      {{"email", "NewHire@test"}, {"role", "USER"}}, olga);
    EXPECT_EQ(second.status, 409);
    EXPECT_EQ(second.json.value("error", ""),
              "Another company has already invited that address. Ask them to revoke their "
              "invite, or try again once it has expired.");
    EXPECT_TRUE(service.mailer().take().empty());
    EXPECT_TRUE(
        service.call(verb::get, "/api/company/invites", nullptr, olga).json.at("data").empty());

    // Signing in joins the company whose invitation stood, with its HR_MANAGER role and not the
    // USER role of the refused one.
    const json me =
        service.call(verb::get, "/auth/me", nullptr, service.sign_in("newhire@test")).json;
    EXPECT_EQ(me.at("companyName"), "Test Company");
    EXPECT_EQ(me.at("role"), "HR_MANAGER");

    // Once the first invitation is revoked, the other company may invite the address.
    const std::string invite_id =
        as_jordan(verb::post, "/api/company/invites", {{"email", "later@test"}, {"role", "USER"}})
            .json.at("data")
            .at("id");
    EXPECT_EQ(service
                  .call(verb::post, "/api/company/invites",
                        {{"email", "later@test"}, {"role", "USER"}}, olga)
                  .status,
              409);
    ASSERT_EQ(as_jordan(verb::delete_, "/api/company/invites/" + invite_id).status, 200);
    // Removes the first invitation's mail, so that index 0 below is the mail of Elsewhere Inc.
    service.mailer().take();
    ASSERT_EQ(service
                  .call(verb::post, "/api/company/invites",
                        {{"email", "later@test"}, {"role", "USER"}}, olga)
                  .status,
              201);
    EXPECT_NE(service.mailer().take().at(0).text.find("join Elsewhere Inc on"), std::string::npos);
    EXPECT_EQ(service.call(verb::get, "/auth/me", nullptr, service.sign_in("later@test"))
                  .json.at("companyName"),
              "Elsewhere Inc");
}

TEST_F(CompanyRoutes, ModuleAccessIsSavedAtomicallyAndFollowedByTheUserRecord) {
    // Kept whole as the state to compare with after the refused changes.
    const json access = as_jordan(verb::get, "/api/company/module-access").json.at("data");
    EXPECT_EQ(access.at("modules"), json({"TEAM_CHAT", "PROJECTS", "HR"}));
    EXPECT_EQ(access.at("roles").size(), 10u);
    // COMPANY_ADMIN has no row in the matrix, so its access cannot be edited; the second bad
    // change below tries to.
    EXPECT_FALSE(access.at("access").contains("COMPANY_ADMIN"));
    EXPECT_EQ(access.at("access").at("USER"), json({"TEAM_CHAT", "PROJECTS", "HR"}));
    EXPECT_EQ(access.at("access").at("OJT_TRAINEE"), json({"PROJECTS"}));

    // One bad change refuses the whole list.
    for (const json& bad : {json{{"role", "USER"}, {"module", "CRM"}, {"allowed", true}},
                            json{{"role", "COMPANY_ADMIN"}, {"module", "HR"}, {"allowed", false}},
                            json{{"role", "USER"}, {"module", "HR"}, {"allowed", "no"}}}) {
        // The valid change comes first in the list. If changes were saved one by one, USER would
        // already have lost TEAM_CHAT when the bad one was reached, and the comparison below would
        // fail.
        const json body = {
            {"access", {{{"role", "USER"}, {"module", "TEAM_CHAT"}, {"allowed", false}}, bad}}};
        EXPECT_EQ(as_jordan(verb::put, "/api/company/module-access", body).status, 400) << bad;
    }
    EXPECT_EQ(as_jordan(verb::get, "/api/company/module-access").json.at("data"), access);

    const Reply saved =
        as_jordan(verb::put, "/api/company/module-access",
                  {{"access",
                    {{{"role", "USER"}, {"module", "TEAM_CHAT"}, {"allowed", false}},
                     {{"role", "OJT_TRAINEE"}, {"module", "HR"}, {"allowed", true}}}}});
    ASSERT_EQ(saved.status, 200) << saved.body;
    // Lists keep the order of the company's modules, not the order of the edits, so HR comes after
    // PROJECTS for both roles.
    EXPECT_EQ(saved.json.at("data").at("access").at("USER"), json({"PROJECTS", "HR"}));
    EXPECT_EQ(saved.json.at("data").at("access").at("OJT_TRAINEE"), json({"PROJECTS", "HR"}));
    // Priya's existing token already shows the new modules, so access is worked out on each
    // request and not fixed at sign-in.
    EXPECT_EQ(service.call(verb::get, "/auth/me", nullptr, priya).json.at("modules"),
              json({"PROJECTS", "HR"}));
    EXPECT_EQ(service.call(verb::get, "/api/chat/channels", nullptr, priya).status, 403);
    // Losing the chat module is reported through the same list as a removal, but her token is not
    // revoked: /auth/me still answered it above.
    EXPECT_EQ(events.ended_users, std::vector<std::string>{id("priya@test")});
    // Administrators keep every module whatever the matrix says.
    EXPECT_EQ(service.call(verb::get, "/auth/me", nullptr, jordan).json.at("modules"),
              json({"TEAM_CHAT", "PROJECTS", "HR"}));
}

} // namespace
} // namespace orvane::server::testing
