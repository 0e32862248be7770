/*
 * Exercises the sign-in routes from outside: requests go to the service in ServiceFixture, and the
 * tests read the replies, the mailed codes and the effect of moving the clock. The usual path is
 * to request a code, take it from the mailer, verify it and use the token it gives. Around that
 * path the tests fix the limits on codes and requests, the life of tokens, and what is said when
 * input or a token is refused. Time passes by advancing the fixture's clock, so no test waits for
 * real minutes.
 */
#include "auth/token_signer.h"
#include "core/random.h"
#include "support/service_fixture.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace orvane::server::testing {
namespace {

using http::verb;
using namespace std::chrono_literals;

// GoogleTest builds a new fixture object for each test, so codes, request limits and clock changes
// do not carry over from one test to the next.
class AuthRoutes : public ::testing::Test {
  protected:
    // The peer is the client address. Codes and request limits belong to an address and client
    // together, so tests that play a second client pass another one.
    Reply request_code(const std::string& email, const std::string& peer = "198.51.100.7") {
        return service.call(verb::post, "/auth/otp/request", {{"email", email}}, "", peer);
    }
    Reply verify(const std::string& email, const std::string& otp,
                 const std::string& peer = "198.51.100.7") {
        return service.call(verb::post, "/auth/otp/verify", {{"email", email}, {"otp", otp}}, "",
                            peer);
    }
    Reply me(const std::string& token) {
        return service.call(verb::get, "/auth/me", nullptr, token);
    }
    // A code that differs from the real one.
    static std::string wrong(const std::string& code) {
        std::string other = code;
        // Only the first digit changes: "123456" becomes "223456" and "912345" becomes "012345".
        // The result is still six digits, so it is refused as a wrong code and not as malformed
        // input.
        other[0] = other[0] == '9' ? '0' : static_cast<char>(other[0] + 1);
        return other;
    }

    ServiceFixture service;
};

TEST_F(AuthRoutes, SignInThroughTheMailedCodeGivesATokenForTheFullUserRecord) {
    // The spaces and capitals are deliberate: the mail and the verification below use the trimmed,
    // lower-case address.
    ASSERT_EQ(request_code("  Priya@Test ").status, 200);
    const auto mails = service.mailer().take();
    ASSERT_EQ(mails.size(), 1u);
    EXPECT_EQ(mails[0].to, "priya@test");
    ASSERT_EQ(mails[0].code.size(), 6u);
    EXPECT_NE(mails[0].text.find(mails[0].code), std::string::npos);

    const Reply verified = verify("priya@test", mails[0].code);
    ASSERT_EQ(verified.status, 200) << verified.body;
    // at throws when the key is missing, so the status is asserted first.
    const Reply record = me(verified.json.at("token"));
    ASSERT_EQ(record.status, 200);
    EXPECT_EQ(record.json.at("id"), service.user_id("priya@test"));
    EXPECT_EQ(record.json.at("fullName"), "Priya Shah");
    EXPECT_EQ(record.json.at("email"), "priya@test");
    EXPECT_EQ(record.json.at("role"), "USER");
    EXPECT_TRUE(record.json.at("avatarUrl").is_null());
    EXPECT_EQ(record.json.at("modules"), nlohmann::json({"TEAM_CHAT", "PROJECTS", "HR"}));
    EXPECT_EQ(record.json.at("companyName"), "Test Company");
    EXPECT_EQ(record.json.at("toursSeen"), nlohmann::json::array());
    EXPECT_TRUE(record.json.at("chatSound").is_null());
    EXPECT_TRUE(record.json.at("chatSoundVolume").is_null());
    EXPECT_FALSE(record.json.contains("data"));

    // The accepted code's row was deleted by use_code, so the same digits now find nothing.
    EXPECT_EQ(verify("priya@test", mails[0].code).status, 400) << "a code works once";
}

TEST_F(AuthRoutes, ModulesFollowTheRole) {
    // Same company, different roles: Theo's role opens one of the three modules, Avery's opens
    // them all.
    EXPECT_EQ(me(service.sign_in("theo@test")).json.at("modules"), nlohmann::json({"PROJECTS"}));
    EXPECT_EQ(me(service.sign_in("avery@test")).json.at("modules"),
              nlohmann::json({"TEAM_CHAT", "PROJECTS", "HR"}));
}

TEST_F(AuthRoutes, AnUnknownAddressGetsTheSameRepliesAndNoMail) {
    const Reply known = request_code("priya@test");
    const Reply unknown = request_code("nobody@test");
    // Status and body must both match, or the reply would tell which addresses have an account.
    EXPECT_EQ(unknown.status, known.status);
    EXPECT_EQ(unknown.body, known.body);
    EXPECT_EQ(service.last_code("nobody@test"), "");

    // Wrong codes, expiry and the attempt limit read the same for both.
    for (int attempt = 0; attempt < 5; ++attempt)
        EXPECT_EQ(verify("nobody@test", "123456").body,
                  verify("priya@test", wrong(service.last_code("priya@test"))).body);
    // The sixth attempt for each. Priya's code is used up by now, and that is decided before the
    // hash is compared, so it does not matter if her code happens to be 123456.
    EXPECT_EQ(verify("nobody@test", "123456").body, verify("priya@test", "123456").body);
}

TEST_F(AuthRoutes, ACodeExpiresAfterTenMinutes) {
    request_code("priya@test");
    const std::string code = service.last_code("priya@test");
    // Exactly ten minutes is already too late, since use_code treats a time equal to the expiry as
    // expired.
    service.clock().advance(10min);
    const Reply late = verify("priya@test", code);
    EXPECT_EQ(late.status, 400);
    EXPECT_EQ(late.json.at("error"), "That code has expired. Request a new one.");

    request_code("priya@test");
    // One second short of the limit, the other side of the same boundary.
    service.clock().advance(9min + 59s);
    EXPECT_EQ(verify("priya@test", service.last_code("priya@test")).status, 200);
}

TEST_F(AuthRoutes, FiveWrongAttemptsUseTheCodeUp) {
    request_code("priya@test");
    const std::string code = service.last_code("priya@test");
    // Four wrong tries leave the count at 4. The right code makes it 5, which does not exceed the
    // five allowed.
    for (int attempt = 0; attempt < 4; ++attempt) {
        const Reply refused = verify("priya@test", wrong(code));
        EXPECT_EQ(refused.status, 400);
        EXPECT_EQ(refused.json.at("error"), "That code is incorrect. Check it and try again.");
    }
    EXPECT_EQ(verify("priya@test", code).status, 200) << "the fifth attempt still counts";

    request_code("priya@test");
    const std::string next = service.last_code("priya@test");
    // Five wrong tries bring the count to 5, so the right code arrives as the sixth and is refused
    // with 429.
    for (int attempt = 0; attempt < 5; ++attempt)
        verify("priya@test", wrong(next));
    const Reply used_up = verify("priya@test", next);
    EXPECT_EQ(used_up.status, 429);
    EXPECT_EQ(used_up.json.at("error"), "Too many incorrect codes. Request a new one.");
}

TEST_F(AuthRoutes, ANewCodeReplacesTheOldOne) {
    request_code("priya@test");
    const std::string first = service.last_code("priya@test");
    request_code("priya@test");
    const std::string second = service.last_code("priya@test");
    // Two random codes can be equal; then the first would rightly sign in and use up the second,
    // so this check is skipped. When they differ, the failed try costs one attempt but leaves the
    // second code valid.
    if (first != second) {
        EXPECT_EQ(verify("priya@test", first).status, 400);
    }
    EXPECT_EQ(verify("priya@test", second).status, 200);
}

TEST_F(AuthRoutes, AnotherClientCanNeitherLockOutNorReplaceNorUseUpSomeonesCode) {
    const std::string stranger = "203.0.113.9";
    request_code("priya@test");
    const std::string code = service.last_code("priya@test");
    // Five requests for one address are the client's full allowance, so the next is refused while
    // another address is still served.
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(request_code("priya@test", stranger).status, 200);
    const Reply limited = request_code("priya@test", stranger);
    EXPECT_EQ(limited.status, 429);
    EXPECT_FALSE(limited.json.at("error").get<std::string>().empty());
    EXPECT_EQ(request_code("avery@test", stranger).status, 200) << "other addresses go on";
    // Six tries, not five: the sixth finds the stranger's own code used up and deletes it. The
    // right code sent next therefore meets no code at all and reads 400, not 429.
    for (int attempt = 0; attempt < 6; ++attempt)
        EXPECT_NE(verify("priya@test", wrong(code), stranger).status, 200);
    EXPECT_EQ(verify("priya@test", code, stranger).status, 400) << "a code is its client's";

    // Priya's own client still has its code and its allowance.
    EXPECT_EQ(verify("priya@test", code).status, 200);
    // Starts at 1 because Priya's client already made one request at the top; four more reach
    // five, and the sixth is refused.
    for (int i = 1; i < 5; ++i)
        ASSERT_EQ(request_code("priya@test").status, 200);
    EXPECT_EQ(request_code("priya@test").status, 429) << "each client has five an address";
}

TEST_F(AuthRoutes, CodeRequestsAreLimitedPerClient) {
    // A different address each time keeps the limit per address out of play, so what refuses the
    // thirty-first request is the client's total. Addresses without an account count as well.
    for (int i = 0; i < 30; ++i)
        ASSERT_EQ(request_code("person" + std::to_string(i) + "@test", "10.0.9.9").status, 200);
    EXPECT_EQ(request_code("another@test", "10.0.9.9").status, 429);
    EXPECT_EQ(request_code("another@test", "10.0.9.8").status, 200);

    // After ten minutes the earlier requests no longer count against the client.
    service.clock().advance(10min);
    EXPECT_EQ(request_code("priya@test", "10.0.9.9").status, 200) << "the window slides";
}

// Guards the single transaction in use_code: if checking and deleting were separate, two threads
// could both find the code before either removed it. Many rounds give such an overlap more chances
// to show.
TEST_F(AuthRoutes, ParallelAttemptsWithTheRightCodeSignInOnce) {
    constexpr int k_rounds = 40;
    constexpr int k_attempts = 8;
    for (int round = 0; round < k_rounds; ++round) {
        ASSERT_EQ(request_code("priya@test").status, 200);
        const std::string code = service.last_code("priya@test");
        std::atomic<int> waiting{k_attempts};
        std::atomic<int> signed_in{0};
        std::vector<std::thread> attempts;
        for (int i = 0; i < k_attempts; ++i)
            attempts.emplace_back([&] {
                // All start together, so their attempts overlap as much as they can.
                waiting.fetch_sub(1);
                // Each thread lowers the counter once and spins until it reaches zero, so none
                // sends its attempt before all eight are running.
                while (waiting.load() > 0)
                    std::this_thread::yield();
                // Threads only count successes; the expectation runs on the main thread after the
                // joins, when the number is final.
                if (verify("priya@test", code).status == 200)
                    signed_in.fetch_add(1);
            });
        for (std::thread& attempt : attempts)
            attempt.join();
        EXPECT_EQ(signed_in.load(), 1) << "round " << round;
        // A fresh window for the next round's request and attempts.
        service.clock().advance(10min);
    }
}

TEST_F(AuthRoutes, OnlyABodyTypedAsJsonIsRead) {
    const std::string body = R"({"email":"priya@test"})";
    // The last entry begins with the right type but is a different one, so comparing just the
    // start of the header would let it pass.
    for (const char* type : {"", "text/plain", "application/x-www-form-urlencoded",
                             "multipart/form-data; boundary=x", "application/jsonx"}) {
        // Built by hand so that the header can be set freely or, for the empty entry, left out
        // altogether.
        Request request(verb::post, "/auth/otp/request", 11);
        if (*type != '\0')
            request.set(http::field::content_type, type);
        request.body() = body;
        request.prepare_payload();
        const Reply refused = reply_of(service.app().router().handle(request, "198.51.100.7"));
        EXPECT_EQ(refused.status, 415) << type;
        EXPECT_EQ(refused.json.at("error"),
                  "Send the request body as JSON, with Content-Type application/json.")
            << type;
    }
    EXPECT_TRUE(service.mailer().take().empty()) << "nothing was read as a request";

    // The type matches in any letter case, and a parameter after the semicolon does not matter.
    for (const char* type : {"application/json", "Application/JSON; charset=utf-8"}) {
        Request request(verb::post, "/auth/otp/request", 11);
        request.set(http::field::content_type, type);
        request.body() = body;
        request.prepare_payload();
        EXPECT_EQ(reply_of(service.app().router().handle(request, "198.51.100.7")).status, 200)
            << type;
    }
    // A request without a body needs no type: it reads as an empty object.
    Request empty(verb::post, "/auth/otp/request", 11);
    // The reply is about the email address, which shows that the request passed the type check and
    // reached the field checks.
    empty.prepare_payload();
    const Reply bodiless = reply_of(service.app().router().handle(empty, "198.51.100.7"));
    EXPECT_EQ(bodiless.status, 400);
    EXPECT_EQ(bodiless.json.at("error"), "Enter a valid email address.");
}

TEST_F(AuthRoutes, ExpiredCodesAndRevocationsArePurgedAndUnknownAddressesStoreNone) {
    auto& sessions = service.app().services().sessions;
    ASSERT_EQ(request_code("priya@test").status, 200);
    ASSERT_EQ(request_code("nobody@test").status, 200);
    const std::string token = service.sign_in("avery@test");
    ASSERT_EQ(service.call(verb::post, "/auth/logout", nullptr, token).status, 200);
    // Three things could be stored here: Priya's code, a code for the unknown address and Avery's
    // revocation. The counts below show that just the first and last are.
    EXPECT_EQ(*sessions.purge_expired(service.clock().now()), 0u) << "nothing has expired";

    service.clock().advance(10min);
    EXPECT_EQ(*sessions.purge_expired(service.clock().now()), 1u) << "Priya's code alone";
    // With the ten minutes already gone, this passes the token's seven days. The margin matters
    // because purge_expired drops a revocation only when its expiry is strictly earlier than now.
    service.clock().advance(24h * 7);
    EXPECT_EQ(*sessions.purge_expired(service.clock().now()), 1u) << "the revocation";
}

TEST_F(AuthRoutes, BadInputIsRefusedWithAUserText) {
    struct Case {
        const char* path;
        nlohmann::json body;
        int status;
    };
    // Covers a missing field, a wrong type, malformed addresses, bodies that are not an object,
    // and codes that are too short or hold a letter.
    const Case cases[] = {
        {"/auth/otp/request", nlohmann::json::object(), 400},
        {"/auth/otp/request", {{"email", "not an address"}}, 400},
        {"/auth/otp/request", {{"email", "a@b@c"}}, 400},
        {"/auth/otp/request", {{"email", 42}}, 400},
        {"/auth/otp/request", "{not json", 400},
        {"/auth/otp/request", "[1,2]", 400},
        {"/auth/otp/verify", {{"email", "priya@test"}}, 400},
        {"/auth/otp/verify", {{"email", "priya@test"}, {"otp", "12345"}}, 400},
        {"/auth/otp/verify", {{"email", "priya@test"}, {"otp", "12345a"}}, 400},
    };
    for (const Case& c : cases) {
        const Reply reply = service.call(verb::post, c.path, c.body);
        // The path and body are printed on failure, since all the cases share this loop.
        EXPECT_EQ(reply.status, c.status) << c.path << " " << c.body.dump();
        EXPECT_TRUE(reply.json.at("error").is_string()) << c.body.dump();
    }
}

// Runs the same checks once per kind of bad token, with a new service each time, so advancing the
// clock or logging out in one kind does not affect another.
class RefusedTokens : public AuthRoutes, public ::testing::WithParamInterface<const char*> {};

TEST_P(RefusedTokens, AreAnswered401OnEveryProtectedRoute) {
    // Copied into a string so that the comparisons below look at the text and not at pointers.
    const std::string kind = GetParam();
    std::string token;
    const auto now = service.clock().now();
    const std::string user = service.user_id("priya@test");
    if (kind == std::string("bad signature")) {
        // The user exists and the times are current, so the signature is the only thing wrong with
        // this token.
        token = TokenSigner(std::string(64, 'x')).sign({user, random_id("t_"), now, now + 1h});
    } else if (kind == std::string("garbage")) {
        token = "not.a.token";
    } else if (kind == std::string("expired")) {
        token = service.sign_in("priya@test");
        service.clock().advance(24h * 7);
    } else if (kind == std::string("revoked")) {
        token = service.sign_in("priya@test");
        ASSERT_EQ(service.call(verb::post, "/auth/logout", nullptr, token).status, 200);
    } else if (kind == std::string("alg none")) {
        const std::string valid = service.sign_in("priya@test");
        // Swaps the first part and drops the signature. For "h.p.s" the dots are at 1 and 3, so
        // substr(1, 3) gives ".p.": the payload stays, followed by an empty last part.
        token = "eyJhbGciOiJub25lIiwidHlwIjoiSldUIn0" +
                valid.substr(valid.find('.'), valid.rfind('.') - valid.find('.') + 1);
    }
    // The requests carry no body, and "x" is a made-up tour. Each must still answer 401, so the
    // token has to be checked before anything else can refuse the request.
    for (const auto& [method, path] :
         {std::pair{verb::get, "/auth/me"}, std::pair{verb::post, "/auth/refresh"},
          std::pair{verb::post, "/auth/logout"}, std::pair{verb::put, "/auth/me/chat-sound"},
          std::pair{verb::post, "/auth/me/tours/x/complete"},
          std::pair{verb::delete_, "/auth/me/avatar"}}) {
        const Reply reply = service.call(method, path, nullptr, token);
        EXPECT_EQ(reply.status, 401) << kind << " " << path;
        EXPECT_EQ(reply.json.at("error"), "Your session has ended. Please sign in again.");
    }
}

// These texts must match the comparisons in the test. "missing" has no branch and leaves the token
// empty; a misspelt kind would do the same and quietly test the wrong thing.
INSTANTIATE_TEST_SUITE_P(Kinds, RefusedTokens,
                         ::testing::Values("missing", "garbage", "bad signature", "expired",
                                           "revoked", "alg none"));

TEST_F(AuthRoutes, RefreshGivesANewTokenAndKeepsTheOld) {
    const std::string token = service.sign_in("priya@test");
    service.clock().advance(25h);
    const Reply refreshed = service.call(verb::post, "/auth/refresh", nullptr, token);
    ASSERT_EQ(refreshed.status, 200);
    const std::string fresh = refreshed.json.at("token");
    EXPECT_NE(fresh, token);
    EXPECT_EQ(me(fresh).status, 200);
    EXPECT_EQ(me(token).status, 200);

    // This makes 170 hours since the first sign-in. The old token lasted 168 (seven days), while
    // the new one, issued at hour 25, lasts until hour 193.
    service.clock().advance(24h * 6 + 1h);
    EXPECT_EQ(me(token).status, 401);
    EXPECT_EQ(me(fresh).status, 200) << "the new token counts from its own issue time";
}

// Revocation goes by token id, not by user, so signing out in one place leaves the same person's
// other session working.
TEST_F(AuthRoutes, LogoutRevokesOnlyThatToken) {
    const std::string first = service.sign_in("priya@test");
    const std::string second = service.sign_in("priya@test");
    EXPECT_EQ(service.call(verb::post, "/auth/logout", nullptr, first).status, 200);
    EXPECT_EQ(me(first).status, 401);
    EXPECT_EQ(me(second).status, 200);
}

} // namespace
} // namespace orvane::server::testing
