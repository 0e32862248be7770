// Two service processes sharing one PostgreSQL database and one data folder, as a cluster
// runs them: what happens through one reaches the live connections the other holds.

#include "core/random.h"
#include "storage/postgres/pg_connection.h"
#include "support/http_client.h"
#include "support/live_client.h"
#include "support/live_crowd.h"
#include "support/server_process.h"
#include "support/service_fixture.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

namespace orvane::server::testing {
namespace {

using http::verb;
namespace websocket = boost::beast::websocket;

// Processes of one test share a PostgreSQL database and a data folder.
class Cluster : public ::testing::Test {
  protected:
    // GTEST_SKIP here keeps the test body from running at all, so without a database the tests
    // count as skipped and no ServerProcess is started with an empty --database value.
    void SetUp() override {
        if (database.url().empty())
            GTEST_SKIP() << "needs a PostgreSQL database both processes share";
    }

    // Fixture members outlive the locals of a test body, so the server processes a test starts are
    // destroyed before the database and the folder they run on.
    TestDatabase database;
    TempFolder data;
};

// A group of four of the demo's people, made by a fifth through `server`.
struct Group {
    std::string id;
    std::string messages;
    std::string sender_token;
    // In the order of the addresses in make_group, so index 0 is Priya. The sender's token is kept
    // apart and is not among them.
    std::vector<std::string> member_tokens;
};

// Signs all five people in through one server. The tests use the same tokens against the other
// process too, which works only because both share the data folder and the database.
Group make_group(const ServerProcess& server, const std::filesystem::path& data) {
    Group group;
    group.sender_token = sign_in(server, data, "jordan@orvane.test");
    std::vector<std::string> member_ids;
    for (const char* email :
         {"priya@orvane.test", "leo@orvane.test", "mina@orvane.test", "avery@orvane.test"}) {
        group.member_tokens.push_back(sign_in(server, data, email));
        // The channel route takes user ids, while signing in yields only a token, so /auth/me
        // turns the token into the id.
        member_ids.push_back(http_call(server.port(), verb::get, "/auth/me", nullptr,
                                       bearer(group.member_tokens.back()))
                                 .json.at("id"));
    }
    const Reply made =
        http_call(server.port(), verb::post, "/api/chat/channels",
                  {{"type", "GROUP"}, {"name", "Everyone"}, {"memberIds", member_ids}},
                  bearer(group.sender_token));
    // ASSERT_ macros need a function that returns void, so this helper records a refusal with
    // EXPECT_EQ, along with the reply's body.
    EXPECT_EQ(made.status, 201) << made.body;
    group.id = made.json["data"]["id"].get<std::string>();
    group.messages = "/api/chat/channels/" + group.id + "/messages";
    return group;
}

// The bodies of the group's stored messages in the order they were written.
std::vector<std::string> stored_bodies(const TestDatabase& database, const std::string& group) {
    // Reads the table over a connection of its own rather than through a server, so it still works
    // after a test has killed one of the processes.
    auto connection = postgres::PgConnection::connect(database.url());
    if (!connection)
        throw std::runtime_error(connection.error().text);
    // The order by seq is the reference that the order heard on live connections is compared with.
    sql::Statement rows =
        (*connection)->prepare("SELECT body FROM chat_messages WHERE channel_id = ? ORDER BY seq");
    rows.bind(1, group);
    std::vector<std::string> bodies;
    while (rows.step())
        bodies.push_back(rows.text(0));
    return bodies;
}

// The body of the next new message the client hears of, passing over other events.
std::string next_message_body(LiveClient& client) {
    // Leaves only with a message or by an exception from next(). The last test depends on the
    // exception, which tells it that the connection was ended instead.
    for (;;) {
        const nlohmann::json frame = client.next();
        if (frame.at("type") == "message")
            return frame.at("data").at("body").get<std::string>();
    }
}

TEST_F(Cluster, LiveEventsAndEndedConnectionsReachEveryProcess) {
    // Only the first process seeds the demo's people. The second starts afterwards and finds them
    // in the shared database, as Priya's sign-in through it shows.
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

    // Opened before anything is posted, since the test expects to hear all three messages live.
    LiveClient on_second(second.port(), priya);
    // The long body makes an event too large for one notification: it travels by its row.
    const std::vector<std::string> bodies = {"hello from the first process", std::string(9000, 'x'),
                                             "after the long one"};
    // PostgreSQL by default keeps a NOTIFY payload under 8000 bytes, so the 9000 characters cannot
    // fit in one. The short messages before and after it show that the order holds when the two
    // ways of travelling mix.
    for (const std::string& body : bodies)
        ASSERT_EQ(
            http_call(first.port(), verb::post, messages, {{"body", body}}, bearer(avery)).status,
            201);
    for (const std::string& body : bodies)
        EXPECT_EQ(next_message_body(on_second), body) << "once each, in the order posted";

    // Asked of the process that does not hold Priya's connection, so the order to end it has to
    // cross to the second.
    ASSERT_EQ(http_call(first.port(), verb::post, "/api/company/members/" + priya_id + "/remove",
                        nlohmann::json::object(), bearer(avery))
                  .status,
              200);
    boost::beast::flat_buffer rest;
    boost::system::error_code closed;
    // Reads past any frames still queued until the stream fails. Only a proper WebSocket close
    // gives error::closed; a connection that merely dropped would give another error and fail the
    // check below.
    while (!closed)
        on_second.stream().read(rest, closed);
    EXPECT_EQ(closed, websocket::error::closed);
    EXPECT_EQ(on_second.stream().reason().code, websocket::close_code::policy_error)
        << "removal through the first process ends her connection on the second";
}

TEST_F(Cluster, AHardKillInABurstLosesNoAnsweredPostAndTheOtherDeliversEachStoredOneOnceInOrder) {
    ServerProcess first(data.path(), {"--database", database.url(), "--seed", "demo"});
    ServerProcess second(data.path(), {"--database", database.url()});
    const Group group = make_group(first, data.path());
    // Both crowds are open before the first post, so a connection can be held to the full list of
    // stored messages.
    LiveCrowd on_first(first.port(), group.member_tokens, 8);
    LiveCrowd on_second(second.port(), group.member_tokens, 8);

    // Four posters through the first process and one through the second, at once, so writes
    // through both interleave; the first is killed a quarter of the way in.
    constexpr int k_posts = 1000;
    // Shared by all five posters, so a number is handed out once and no body is sent twice. A
    // duplicate in the table would therefore come from the servers.
    std::atomic<int> next = 0;
    std::atomic<int> answered_by_first = 0;
    std::mutex answered_mutex;
    std::vector<std::string> answered;
    auto post_through = [&](const ServerProcess& server, std::atomic<int>* count) {
        // A poster that draws 1000 or more stops. A number whose post fails is not tried again.
        for (int i = next++; i < k_posts; i = next++) {
            const std::string body = "post " + std::to_string(i);
            try {
                if (http_call(server.port(), verb::post, group.messages, {{"body", body}},
                              bearer(group.sender_token))
                        .status != 201)
                    continue;
            } catch (const std::exception&) {
                // Posters through the first process end here once it is killed. Their last post
                // may or may not be stored, so it is not recorded as answered.
                return;
            }
            std::scoped_lock lock(answered_mutex);
            answered.push_back(body);
            // Counts only posts answered by the first process; the poster through the second
            // passes nullptr, so its posts do not bring the kill forward.
            if (count)
                ++*count;
        }
    };
    std::vector<std::thread> posters;
    // std::thread copies its arguments, so std::cref is what lets the posters work with the
    // running process itself.
    for (int i = 0; i < 4; ++i)
        posters.emplace_back(post_through, std::cref(first), &answered_by_first);
    posters.emplace_back(post_through, std::cref(second), nullptr);
    // Waits for 250 answers (1000 / 4) from the first process, so the kill lands while its posters
    // are still busy.
    while (answered_by_first < k_posts / 4)
        std::this_thread::yield();
    first.kill_hard();
    for (std::thread& poster : posters)
        poster.join();

    const std::vector<std::string> stored = stored_bodies(database, group.id);
    // The set drops repeats, so a smaller size than the list means that some body was stored
    // twice.
    const std::set<std::string> unique(stored.begin(), stored.end());
    EXPECT_EQ(unique.size(), stored.size()) << "each post is stored once";
    // Checked in this direction only: the kill can fall between storing a post and answering it,
    // so a stored post without an answer is allowed.
    for (const std::string& body : answered)
        EXPECT_TRUE(unique.contains(body)) << body << " was answered 201 but is not stored";
    for (std::size_t i = 0; i < on_second.size(); ++i) {
        // Waiting for at least the stored count also ends when a connection hears too much, which
        // the comparison after it then reports.
        EXPECT_TRUE(on_second.wait_until([&] {
            return on_second.bodies(i).size() >= stored.size();
        })) << "connection "
            << i << " heard " << on_second.bodies(i).size() << " of " << stored.size();
        EXPECT_EQ(on_second.bodies(i), stored) << "each once, in the order written";
    }
    for (std::size_t i = 0; i < on_first.size(); ++i) {
        const std::vector<std::string> heard = on_first.bodies(i);
        // Must hold before std::equal, which reads as many elements of stored as there are in
        // heard. A shorter list is fine here, since the kill cut these connections off.
        ASSERT_LE(heard.size(), stored.size());
        EXPECT_TRUE(std::equal(heard.begin(), heard.end(), stored.begin()))
            << "the killed process delivered in the same order up to its end";
    }
}

TEST_F(Cluster, FiveHundredConnectionsOfAStoppingProcessReopenOnTheOtherAndMissNothingAfter) {
    // 500 connections over four people's tokens put at least 125 on one person, hence the raised
    // limit. The second process needs it as well, because all of them move there.
    ServerProcess first(data.path(), {"--database", database.url(), "--seed", "demo",
                                      "--connections-per-user", "1000"});
    ServerProcess second(data.path(),
                         {"--database", database.url(), "--connections-per-user", "1000"});
    const Group group = make_group(first, data.path());
    constexpr std::size_t k_connections = 500;
    // Each connection opens again at once when told the service restarts, as all of them do
    // when their clients' retries fall due together.
    LiveCrowd crowd(first.port(), group.member_tokens, k_connections, second.port());

    // Runs beside the test, so the crowd can be watched while the process is still shutting down.
    std::thread stopping([&] { EXPECT_EQ(first.terminate(), 0) << "a clean exit"; });
    // Failures count too, so the wait ends once all have had their outcome: 498 reopened and 2
    // failed also make 500, and the checks below then tell them apart.
    EXPECT_TRUE(crowd.wait_until(
        [&] { return crowd.reopened() + crowd.reopen_failures().size() >= k_connections; }));
    // Has to come before the first ASSERT_: returning from the test with a thread not yet joined
    // would end the whole test program.
    stopping.join();
    EXPECT_EQ(crowd.restarted(), k_connections) << "each is told the service restarts";
    EXPECT_EQ(crowd.reopened(), k_connections) << "each opens again on its first try";
    for (const std::string& failure : crowd.reopen_failures())
        ADD_FAILURE() << failure;

    // Posting starts only after the reopening is settled, so all connections are expected to hear
    // the same 20 messages.
    std::vector<std::string> posted;
    for (int i = 0; i < 20; ++i) {
        posted.push_back("after the restart " + std::to_string(i));
        ASSERT_EQ(http_call(second.port(), verb::post, group.messages, {{"body", posted.back()}},
                            bearer(group.sender_token))
                      .status,
                  201);
    }
    for (std::size_t i = 0; i < crowd.size(); ++i) {
        EXPECT_TRUE(crowd.wait_until([&] { return crowd.bodies(i).size() >= posted.size(); }));
        EXPECT_EQ(crowd.bodies(i), posted) << "connection " << i;
    }
}

TEST_F(Cluster, TwoProcessesStartingTogetherOnAnEmptyDatabaseBothStart) {
    // Sized before the threads start, so the slots never move while the threads fill them.
    std::vector<std::unique_ptr<ServerProcess>> started(2);
    std::vector<std::thread> starting;
    for (auto& process : started)
        starting.emplace_back([&] {
            // An exception that leaves a std::thread ends the program, so a failed start is turned
            // into a test failure here.
            try {
                process = std::make_unique<ServerProcess>(
                    data.path(), std::vector<std::string>{"--database", database.url()});
            } catch (const std::exception& error) {
                ADD_FAILURE() << error.what();
            }
        });
    for (std::thread& thread : starting)
        thread.join();
    for (const auto& process : started) {
        // An empty slot is a start that failed and was already reported. For the others, 401
        // without a token shows that the process answers requests.
        if (process) {
            EXPECT_EQ(http_call(process->port(), verb::get, "/auth/me").status, 401);
        }
    }
}

TEST_F(Cluster, AProcessThatStopsHearingEventsEndsItsLiveConnectionsSoTheyReload) {
    // Names the second process's database connections, to cut its listening one.
    const std::string name = "listener_" + random_id("");
    ServerProcess first(data.path(), {"--database", database.url(), "--seed", "demo"});
    ServerProcess second(data.path(), {"--database", database.url() + "&application_name=" + name});
    const Group group = make_group(first, data.path());
    LiveClient before(second.port(), group.member_tokens[0]);
    // The group's creation reaches the second process on its own time: once a later message
    // has arrived, nothing from before is on its way and the next thing read is the close.
    ASSERT_EQ(http_call(first.port(), verb::post, group.messages, {{"body", "before the cut"}},
                        bearer(group.sender_token))
                  .status,
              201);
    ASSERT_EQ(next_message_body(before), "before the cut");

    auto connection = postgres::PgConnection::connect(database.url());
    ASSERT_TRUE(connection) << connection.error().text;
    // The listening connection adds to the name it was opened with; what it ran last changes
    // with every long event it reads back.
    sql::Statement cut = (*connection)
                             ->prepare("SELECT pg_terminate_backend(pid) FROM pg_stat_activity"
                                       " WHERE application_name = ?");
    cut.bind(1, name + " live events");
    ASSERT_TRUE(cut.step()) << "its listening connection is found";
    EXPECT_EQ(before.close_code_after_read(), websocket::close_code::service_restart);

    // A connection opened before listening resumes is ended again once it has; one opened
    // after hears what the other process sends.
    bool heard = false;
    for (int attempt = 0; attempt < 10 && !heard; ++attempt) {
        LiveClient after(second.port(), group.member_tokens[0]);
        ASSERT_EQ(http_call(first.port(), verb::post, group.messages, {{"body", "are you there"}},
                            bearer(group.sender_token))
                      .status,
                  201);
        try {
            heard = next_message_body(after) == "are you there";
        } catch (const boost::system::system_error& error) {
            EXPECT_EQ(after.stream().reason().code, websocket::close_code::service_restart)
                << error.what();
        }
    }
    EXPECT_TRUE(heard);
}

} // namespace
} // namespace orvane::server::testing
