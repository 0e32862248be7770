#include "support/http_client.h"
#include "support/live_client.h"
#include "support/server_process.h"
#include "support/service_fixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace orvane::server::testing {
namespace {

using http::verb;
namespace websocket = boost::beast::websocket;
using namespace std::chrono_literals;

TEST(DevserverProcess, SeedsTheDemoOnceAndSignsInThroughTheOutbox) {
    TempFolder data;
    std::string token;
    {
        ServerProcess server(data.path(), {"--seed", "demo"});
        EXPECT_NE(server.banner().find("jordan@orvane.test"), std::string::npos);
        EXPECT_NE(server.banner().find("outbox.jsonl"), std::string::npos);
        token = sign_in(server, data.path(), "jordan@orvane.test");
        const Reply me = http_call(server.port(), verb::get, "/auth/me", nullptr, bearer(token));
        EXPECT_EQ(me.json.at("role"), "COMPANY_ADMIN");
        EXPECT_EQ(me.json.at("companyName"), "Orvane Demo");
    }

    struct stat secret {};
    ASSERT_EQ(::stat((data.path() / "token-secret").c_str(), &secret), 0);
    EXPECT_EQ(secret.st_mode & 0777, 0600u);

    // A restart over the same folder keeps people, sessions and the secret.
    ServerProcess again(data.path(), {"--seed", "demo"});
    const Reply me = http_call(again.port(), verb::get, "/auth/me", nullptr, bearer(token));
    EXPECT_EQ(me.status, 200);
    const Reply trainee = http_call(again.port(), verb::get, "/auth/me", nullptr,
                                    bearer(sign_in(again, data.path(), "theo@orvane.test")));
    EXPECT_EQ(trainee.json.at("modules"), nlohmann::json({"PROJECTS"}));
}

TEST(DevserverProcess, ARollingRestartAsksLiveConnectionsToReconnectAndEndsCleanly) {
    TempFolder data;
    ServerProcess server(data.path(), {"--seed", "demo"});
    const std::string token = sign_in(server, data.path(), "priya@orvane.test");
    LiveClient live(server.port(), token);
    const unsigned short port = server.port();

    std::thread stopping([&] { EXPECT_EQ(server.terminate(), 0) << "a clean exit"; });
    EXPECT_EQ(live.close_code_after_read(), websocket::close_code::service_restart);
    stopping.join();
    EXPECT_THROW(http_call(port, verb::get, "/auth/me", nullptr, bearer(token)), std::exception)
        << "nothing listens any more";
}

TEST(DevserverProcess, AnsweredWritesSurviveAHardKill) {
    TempFolder data;
    std::vector<std::string> answered;
    {
        ServerProcess server(data.path(), {"--seed", "demo"});
        const std::string token = sign_in(server, data.path(), "priya@orvane.test");
        std::atomic<bool> stop = false;
        std::thread writer([&] {
            for (int i = 0; !stop; ++i) {
                const std::string tour = "tour-" + std::to_string(i);
                try {
                    const Reply reply =
                        http_call(server.port(), verb::post, "/auth/me/tours/" + tour + "/complete",
                                  nlohmann::json::object(), bearer(token));
                    if (reply.status == 200)
                        answered.push_back(tour);
                } catch (const std::exception&) {
                    return;
                }
            }
        });
        std::this_thread::sleep_for(1500ms);
        server.kill_hard();
        stop = true;
        writer.join();
    }
    ASSERT_GT(answered.size(), 10u);

    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open((data.path() / "orvane.db").c_str(), &raw), SQLITE_OK);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> database(raw, sqlite3_close);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    database.reset();

    ServerProcess restarted(data.path());
    const std::string token = sign_in(restarted, data.path(), "priya@orvane.test");
    const Reply me = http_call(restarted.port(), verb::get, "/auth/me", nullptr, bearer(token));
    const auto seen = me.json.at("toursSeen").get<std::vector<std::string>>();
    ASSERT_GE(seen.size(), answered.size());
    for (std::size_t i = 0; i < answered.size(); ++i)
        EXPECT_EQ(seen[i], answered[i]);
}

} // namespace
} // namespace orvane::server::testing
