// Two service processes sharing one PostgreSQL database and one data folder, as a cluster
// runs them: what happens through one reaches the live connections the other holds.

#include "support/http_client.h"
#include "support/live_client.h"
#include "support/server_process.h"
#include "support/service_fixture.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

namespace orvane::server::testing {
namespace {

using http::verb;
namespace websocket = boost::beast::websocket;

// The body of the next new message the client hears of, passing over other events.
std::string next_message_body(LiveClient& client) {
    for (;;) {
        const nlohmann::json frame = client.next();
        if (frame.at("type") == "message")
            return frame.at("data").at("body").get<std::string>();
    }
}

TEST(Cluster, LiveEventsAndEndedConnectionsReachEveryProcess) {
    TestDatabase database;
    if (database.url().empty())
        GTEST_SKIP() << "needs a PostgreSQL database both processes share";
    TempFolder data;
    ServerProcess first(data.path(), {"--database", database.url(), "--seed", "demo"});
    ServerProcess second(data.path(), {"--database", database.url()});

    const std::string avery = sign_in(first, data.path(), "avery@orvane.test");
    const std::string priya = sign_in(second, data.path(), "priya@orvane.test");
    const std::string priya_id =
        http_call(second.port(), verb::get, "/auth/me", nullptr, bearer(priya)).json.at("id");
    const Reply direct = http_call(first.port(), verb::post, "/api/chat/channels",
                                   {{"type", "DIRECT"}, {"memberIds", {priya_id}}}, bearer(avery));
    ASSERT_EQ(direct.status, 201) << direct.body;
    const std::string messages =
        "/api/chat/channels/" + direct.json["data"]["id"].get<std::string>() + "/messages";

    LiveClient on_second(second.port(), priya);
    // The long body makes an event too large for one notification: it travels by its row.
    const std::vector<std::string> bodies = {"hello from the first process", std::string(9000, 'x'),
                                             "after the long one"};
    for (const std::string& body : bodies)
        ASSERT_EQ(
            http_call(first.port(), verb::post, messages, {{"body", body}}, bearer(avery)).status,
            201);
    for (const std::string& body : bodies)
        EXPECT_EQ(next_message_body(on_second), body) << "once each, in the order posted";

    ASSERT_EQ(http_call(first.port(), verb::post, "/api/company/members/" + priya_id + "/remove",
                        nlohmann::json::object(), bearer(avery))
                  .status,
              200);
    boost::beast::flat_buffer rest;
    boost::system::error_code closed;
    while (!closed)
        on_second.stream().read(rest, closed);
    EXPECT_EQ(closed, websocket::error::closed);
    EXPECT_EQ(on_second.stream().reason().code, websocket::close_code::policy_error)
        << "removal through the first process ends her connection on the second";
}

} // namespace
} // namespace orvane::server::testing
