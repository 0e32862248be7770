#include "support/service_fixture.h"

#include <gtest/gtest.h>

namespace orvane::server::testing {
namespace {

using http::verb;

class ProfileRoutes : public ::testing::Test {
  protected:
    ServiceFixture service;
    std::string token = service.sign_in("priya@test");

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
    service.call(verb::put, "/auth/me/chat-sound", {{"sound", "none"}, {"volume", 0}}, token);
    const nlohmann::json bad_bodies[] = {
        {{"sound", "chime"}},
        {{"volume", 0.5}},
        {{"sound", "chime"}, {"volume", 1.01}},
        {{"sound", "chime"}, {"volume", -0.1}},
        {{"sound", "chime"}, {"volume", "0.5"}},
        {{"sound", ""}, {"volume", 0.5}},
        {{"sound", "../../etc"}, {"volume", 0.5}},
        {{"sound", std::string(65, 'a')}, {"volume", 0.5}},
        {{"sound", 7}, {"volume", 0.5}},
    };
    for (const auto& body : bad_bodies) {
        const Reply reply = service.call(verb::put, "/auth/me/chat-sound", body, token);
        EXPECT_EQ(reply.status, 400) << body.dump();
        EXPECT_TRUE(reply.json.at("error").is_string());
    }
    EXPECT_EQ(me().at("chatSound"), "none");
    EXPECT_EQ(me().at("chatSoundVolume"), 0);
}

TEST_F(ProfileRoutes, CompletedToursAreListedOnceInOrder) {
    for (const char* tour : {"team-chat", "chat-page", "team-chat", "team-chat-settings"}) {
        const Reply reply =
            service.call(verb::post, std::string("/auth/me/tours/") + tour + "/complete",
                         nlohmann::json::object(), token);
        ASSERT_EQ(reply.status, 200);
    }
    const nlohmann::json expected = {"team-chat", "chat-page", "team-chat-settings"};
    EXPECT_EQ(me().at("toursSeen"), expected);
    const Reply again = service.call(verb::post, "/auth/me/tours/chat-page/complete",
                                     nlohmann::json::object(), token);
    EXPECT_EQ(again.json, nlohmann::json({{"toursSeen", expected}}));
    EXPECT_EQ(service.call(verb::post, "/auth/me/tours/a%2Fb/complete", nullptr, token).status,
              400);
}

TEST_F(ProfileRoutes, RemovingAPhotoThatIsNotThereSucceeds) {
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
    const Case cases[] = {
        {"signed-in view", verb::post, "/api/analytics/log", view, token, true},
        {"signed-out view", verb::post, "/api/analytics/log", view, "", true},
        {"view with a bad token", verb::post, "/api/analytics/log", view, "x.y.z", true},
        {"not JSON", verb::post, "/api/analytics/log", "{", token, false},
        {"no event", verb::post, "/api/analytics/log", {{"category", "navigation"}}, token, false},
        {"meta not an object", verb::post, "/api/analytics/log",
         {{"event", "page.view"}, {"category", "navigation"}, {"resourceMeta", "/"}}, token, false},
        {"huge meta", verb::post, "/api/analytics/log",
         {{"event", "page.view"},
          {"category", "navigation"},
          {"resourceMeta", {{"path", std::string(5000, 'a')}}}},
         token, false},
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
