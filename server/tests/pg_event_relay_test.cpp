// Deployments that share one PostgreSQL database in different schemas: each hears the live
// events of its own schema and never those of the other.

#include "storage/postgres/migration_list.h"
#include "storage/postgres/pg_database.h"
#include "storage/postgres/pg_event_relay.h"
#include "support/test_database.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace orvane::server::testing {
namespace {

// What a relay delivered to its process, one line each, in the order it arrived.
class HeardLog final : public EventPublisher, public LiveConnections {
  public:
    void publish(const std::vector<std::string>& user_ids, std::string_view type,
                 const nlohmann::json& data) override {
        add(data.at("from").get<std::string>() + " " + std::string(type) + " for " +
            user_ids.at(0) + " (" + std::to_string(data.at("text").get<std::string>().size()) +
            " characters)");
    }
    void end_token(std::string_view token_id) override {
        add("end token " + std::string(token_id));
    }
    void end_user(std::string_view user_id) override { add("end user " + std::string(user_id)); }

    // Everything heard once `last` has arrived, or what was heard when it never came.
    std::vector<std::string> until(const std::string& last) {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(30),
                           [&] { return !m_lines.empty() && m_lines.back() == last; });
        return m_lines;
    }

  private:
    void add(std::string line) {
        std::scoped_lock lock(m_mutex);
        m_lines.push_back(std::move(line));
        m_changed.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_lines;
};

// One deployment: its own schema, migrated, and the relay of one of its processes.
struct Deployment {
    explicit Deployment(std::string called) : name(std::move(called)) {}

    std::string name;
    TestDatabase database;
    HeardLog heard;
    std::unique_ptr<postgres::PgEventRelay> relay;

    void start() {
        auto opened = postgres::PgDatabase::open(database.url(), 1);
        ASSERT_TRUE(opened) << opened.error().text;
        ASSERT_TRUE(sql::apply_migrations(**opened, postgres::all_migrations()));
        auto started = postgres::PgEventRelay::start(database.url(), heard, heard, [] {
            ADD_FAILURE() << "listening was never interrupted";
        });
        ASSERT_TRUE(started) << started.error().text;
        relay = std::move(*started);
    }

    // An event for the same user in either deployment, saying where it comes from.
    void say(const std::string& type, std::size_t length = 5) {
        relay->publish({"usr_1"}, type, {{"from", name}, {"text", std::string(length, 'x')}});
    }
};

TEST(PgEventRelay, DeploymentsInTwoSchemasOfOneDatabaseNeverHearEachOther) {
    Deployment first("first");
    Deployment second("second");
    if (first.database.url().empty())
        GTEST_SKIP() << "needs a PostgreSQL database the two schemas share";
    ASSERT_NO_FATAL_FAILURE(first.start());
    ASSERT_NO_FATAL_FAILURE(second.start());

    // Too long for one notification, each travels as the id of its row: the first row of
    // each schema has the same id.
    constexpr std::size_t k_long = 9000;
    second.say("long", k_long);
    first.say("short");
    first.say("long", k_long);
    first.relay->end_token("tok_1");
    first.relay->end_user("usr_1");
    second.say("short");
    // Each schema's last event is sent after everything the other sent: a relay that heard
    // the other schema would have heard that first.
    first.say("last");
    second.say("last");

    EXPECT_EQ(first.heard.until("first last for usr_1 (5 characters)"),
              (std::vector<std::string>{"first short for usr_1 (5 characters)",
                                        "first long for usr_1 (9000 characters)", "end token tok_1",
                                        "end user usr_1", "first last for usr_1 (5 characters)"}));
    EXPECT_EQ(second.heard.until("second last for usr_1 (5 characters)"),
              (std::vector<std::string>{"second long for usr_1 (9000 characters)",
                                        "second short for usr_1 (5 characters)",
                                        "second last for usr_1 (5 characters)"}));
}

} // namespace
} // namespace orvane::server::testing
