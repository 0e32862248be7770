/*
 * Exercises a member's own account routes and the analytics routes through the service fixture.
 * The account tests write through a route and, as a rule, read the account back from /auth/me, so
 * they check what was kept and not just what the reply claimed. After refused writes the same read
 * shows that the earlier value survived. The analytics test differs: its status is 200 throughout,
 * and the body tells whether the report was stored.
 */
#include "support/service_fixture.h"

#include <gtest/gtest.h>

namespace orvane::server::testing {
namespace {

using http::verb;

class ProfileRoutes : public ::testing::Test {
  protected:
    ServiceFixture service;
    // Has to be declared after service: members are initialised in declaration order, and signing
    // in needs the fixture already built.
    std::string token = service.sign_in("priya@test");

    // Asks the service again on each call, so a check made after a write sees the account as it
    // stands then.
    nlohmann::json me() { return service.call(verb::get, "/auth/me", nullptr, token).json; }
};

TEST_F(ProfileRoutes, ChatSoundIsKeptInTheAccount) {
    const Reply saved = service.call(verb::put, "/auth/me/chat-sound",
                                     {{"sound", "chime"}, {"volume", 0.35}}, token);
    ASSERT_EQ(saved.status, 200) << saved.body;
    EXPECT_EQ(me().at("chatSound"), "chime");
    EXPECT_DOUBLE_EQ(me().at("chatSoundVolume").get<double>(), 0.35);
}

TEST_F(ProfileRoutes, ChatSoundRefusesBadValuesAndKeepsTheOld) {
    // Sets the values that must survive. They differ from the sounds and volumes tried below, so a
    // refused body that was still written would show up in the closing checks.
    service.call(verb::put, "/auth/me/chat-sound", {{"sound", "none"}, {"volume", 0}}, token);
    // Each body breaks one rule: a field left out, a volume just past 1 or below 0, a volume sent
    // as text, or a sound that is empty, a path, 65 characters long, unknown, in the wrong case or
    // a number.
    const nlohmann::json bad_bodies[] = {
        {{"sound", "chime"}},
        {{"volume", 0.5}},
        {{"sound", "chime"}, {"volume", 1.01}},
        {{"sound", "chime"}, {"volume", -0.1}},
        {{"sound", "chime"}, {"volume", "0.5"}},
        {{"sound", ""}, {"volume", 0.5}},
        {{"sound", "../../etc"}, {"volume", 0.5}},
        {{"sound", std::string(65, 'a')}, {"volume", 0.5}},
        {{"sound", "siren"}, {"volume", 0.5}},
        {{"sound", "Chime"}, {"volume", 0.5}},
        {{"sound", 7}, {"volume", 0.5}},
    };
    for (const auto& body : bad_bodies) {
        const Reply reply = service.call(verb::put, "/auth/me/chat-sound", body, token);
        EXPECT_EQ(reply.status, 400) << body.dump();
        EXPECT_TRUE(reply.json.at("error").is_string());
    }
    // Several refused bodies held a valid half, such as "chime" with volume 1.01. Still reading
    // "none" shows that the two fields are taken together or not at all.
    EXPECT_EQ(me().at("chatSound"), "none");
    EXPECT_EQ(me().at("chatSoundVolume"), 0);
}

TEST_F(ProfileRoutes, AMemberRenamesThemselvesWithinTheRules) {
    const Reply saved =
        service.call(verb::put, "/auth/me/name", {{"fullName", "  Priya S. Shah "}}, token);
    ASSERT_EQ(saved.status, 200) << saved.body;
    EXPECT_EQ(saved.json.at("fullName"), "Priya S. Shah");
    // Refused are a missing name, one that is blank once trimmed, null, a number and 101
    // characters. The trimmed name saved above must outlast them all.
    for (const nlohmann::json& body :
         {nlohmann::json::object(), nlohmann::json{{"fullName", "   "}},
          nlohmann::json{{"fullName", nullptr}}, nlohmann::json{{"fullName", 7}},
          nlohmann::json{{"fullName", std::string(101, 'a')}}}) {
        const Reply reply = service.call(verb::put, "/auth/me/name", body, token);
        EXPECT_EQ(reply.status, 400) << body.dump();
        EXPECT_TRUE(reply.json.at("error").is_string());
    }
    EXPECT_EQ(me().at("fullName"), "Priya S. Shah");
}

TEST_F(ProfileRoutes, CompletedToursAreListedOnceInOrder) {
    // "team-chat" is completed twice, and the repeat must also answer 200, so a client may report
    // the same tour again without harm.
    for (const char* tour : {"team-chat", "chat-page", "team-chat", "team-chat-settings"}) {
        const Reply reply =
            service.call(verb::post, std::string("/auth/me/tours/") + tour + "/complete",
                         nlohmann::json::object(), token);
        ASSERT_EQ(reply.status, 200);
    }
    // The order is that of first completion: the second "team-chat" neither adds an entry nor
    // moves the first one to the end.
    const nlohmann::json expected = {"team-chat", "chat-page", "team-chat-settings"};
    EXPECT_EQ(me().at("toursSeen"), expected);
    const Reply again = service.call(verb::post, "/auth/me/tours/chat-page/complete",
                                     nlohmann::json::object(), token);
    EXPECT_EQ(again.json, nlohmann::json({{"toursSeen", expected}}));
    // The encoded slash keeps "a%2Fb" a single path segment, so the route is found and the id
    // itself is refused with 400, where an unknown path would give 404.
    EXPECT_EQ(service.call(verb::post, "/auth/me/tours/a%2Fb/complete", nullptr, token).status,
              400);
}

// A 3 × 2 PNG: the service makes it square.
const std::string
    k_png("\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00"
          "\x00\x03\x00\x00\x00\x02\x08\x02\x00\x00\x00\x12\x16\xf1\x4d\x00\x00\x00"
          "\x10\x49\x44\x41\x54\x78\x9c\x63\x38\x21\x27\x07\x41\x0c\x70\x16\x00\x41"
          "\x00\x06\x19\x3c\x45\x41\x96\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
          73);

TEST_F(ProfileRoutes, APhotoIsStoredSquareAndReplacedFilesAreDeleted) {
    const Reply first = service.upload("/auth/me/avatar", token, "me.png", "image/png", k_png);
    ASSERT_EQ(first.status, 200) << first.body;
    const std::string url = first.json.at("avatarUrl");
    ASSERT_TRUE(url.starts_with("http://files.test/files/")) << url;
    EXPECT_EQ(me().at("avatarUrl"), url);

    // No token is passed, so the photo is readable by its address alone.
    const Reply served =
        service.call(verb::get, url.substr(std::string("http://files.test").size()));
    EXPECT_EQ(served.status, 200);
    EXPECT_EQ(served.content_type(), "image/webp");
    // A WebP file is a RIFF container: four bytes of tag, four of size, then "WEBP" at offset 8.
    // This checks the bytes themselves, as the upload was a PNG.
    EXPECT_EQ(served.body.substr(8, 4), "WEBP");

    // The very same bytes go up again, yet the address must change and the old one must stop
    // answering.
    const Reply second = service.upload("/auth/me/avatar", token, "me.png", "image/png", k_png);
    ASSERT_EQ(second.status, 200);
    EXPECT_NE(second.json.at("avatarUrl"), url);
    EXPECT_EQ(service.call(verb::get, url.substr(std::string("http://files.test").size())).status,
              404)
        << "the replaced photo is gone";

    EXPECT_EQ(service.call(verb::delete_, "/auth/me/avatar", nullptr, token).status, 200);
    EXPECT_TRUE(me().at("avatarUrl").is_null());
    // Counts what is left on disk after the removal. Zero covers both uploads: the first file went
    // when it was replaced, the second when the photo was removed.
    std::size_t stored = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(service.folder() / "files"))
        ++stored;
    EXPECT_EQ(stored, 0u);
}

TEST_F(ProfileRoutes, PhotosAreCheckedBeforeAnythingIsStored) {
    const Reply bmp = service.upload("/auth/me/avatar", token, "me.bmp", "image/bmp",
                                     "BM" + std::string(100, '\0'));
    EXPECT_EQ(bmp.status, 415);
    EXPECT_EQ(bmp.json.at("error"), "Use a PNG, JPEG, WebP or GIF image.");

    // Name and declared type both say PNG, so the 415 can only come from looking at the content.
    const Reply disguised =
        service.upload("/auth/me/avatar", token, "me.png", "image/png", "<svg onload=x>");
    EXPECT_EQ(disguised.status, 415);

    // Starts with a valid PNG so that size is the one thing wrong: 73 + 5,242,880 bytes is 73 more
    // than 5 × 1024 × 1024.
    const Reply huge = service.upload("/auth/me/avatar", token, "me.png", "image/png",
                                      k_png + std::string(5'242'880, '\0'));
    EXPECT_EQ(huge.status, 413);
    EXPECT_EQ(huge.json.at("error"), "Photos can be up to 5 MB.");
    EXPECT_TRUE(me().at("avatarUrl").is_null());
}

TEST_F(ProfileRoutes, RemovingAPhotoThatIsNotThereSucceeds) {
    // Nothing was uploaded in this test, and the removal still answers 200 with a null address, so
    // repeating a removal is harmless.
    const Reply removed = service.call(verb::delete_, "/auth/me/avatar", nullptr, token);
    EXPECT_EQ(removed.status, 200);
    EXPECT_EQ(removed.json, nlohmann::json({{"avatarUrl", nullptr}}));
}

TEST(AnalyticsRoutes, ReportsAreStoredAndNeverFailTheClient) {
    ServiceFixture service;
    const std::string token = service.sign_in("priya@test");
    const nlohmann::json view = {
        {"event", "page.view"}, {"category", "navigation"}, {"resourceMeta", {{"path", "/"}}}};

    struct Case {
        const char* name;
        verb method;
        const char* path;
        nlohmann::json body;
        std::string token;
        bool stored;
    };
    // An empty or unusable token does not stop a page view from being stored, but a heartbeat
    // without a sign-in is not. Malformed or oversized reports are dropped, and only the stored
    // flag says so.
    const Case cases[] = {
        {"signed-in view", verb::post, "/api/analytics/log", view, token, true},
        {"signed-out view", verb::post, "/api/analytics/log", view, "", true},
        {"view with a bad token", verb::post, "/api/analytics/log", view, "x.y.z", true},
        {"not JSON", verb::post, "/api/analytics/log", "{", token, false},
        {"no event", verb::post, "/api/analytics/log", {{"category", "navigation"}}, token, false},
        {"meta not an object",
         verb::post,
         "/api/analytics/log",
         {{"event", "page.view"}, {"category", "navigation"}, {"resourceMeta", "/"}},
         token,
         false},
        {"huge meta",
         verb::post,
         "/api/analytics/log",
         {{"event", "page.view"},
          {"category", "navigation"},
          {"resourceMeta", {{"path", std::string(5000, 'a')}}}},
         token,
         false},
        {"heartbeat", verb::post, "/api/analytics/heartbeat", nullptr, token, true},
        {"heartbeat signed out", verb::post, "/api/analytics/heartbeat", nullptr, "", false},
    };
    for (const Case& c : cases) {
        const Reply reply = service.call(c.method, c.path, c.body, c.token);
        EXPECT_EQ(reply.status, 200) << c.name;
        EXPECT_EQ(reply.json, nlohmann::json({{"data", {{"stored", c.stored}}}})) << c.name;
    }
}

} // namespace
} // namespace orvane::server::testing
