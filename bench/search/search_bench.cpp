// Message search and history paging over a generated chat: MESSAGES messages (default
// 100,000) in CONVERSATIONS conversations (default 1,000), one person a member of them all,
// texts drawn from a Zipf-distributed vocabulary. Side by side in one run, on SQLite and then,
// inside a throw-away cluster (PGHOST set), on PostgreSQL:
// - search: p50/p99 of the whole route (the signed-in check, the membership joins, the JSON
//   with matched ranges) for a one-word and a three-word query, against the same engine's
//   bare full-text query for the same first page on its own connection;
// - history: one page of a 12,000-message conversation 10,000 messages back, against its
//   latest page, both through the route.
// Usage: orvane_search_bench [MESSAGES] [CONVERSATIONS]
#include "chat/search_query.h"
#include "chat_test_app.h"
#include "storage/postgres/pg_database.h"
#include "storage/sql/search_match.h"
#include "storage/sqlite/database.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

using namespace orvane::server;
using orvane::server::chat::testing_support::ChatTestApp;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr int k_rounds = 200;
// Must stay above k_history_back: generate() takes its cursor from message 12,000 - 1 - 10,000 =
// 1,999, and a negative index would name no message at all.
constexpr int k_long_history = 12'000;
constexpr int k_history_back = 10'000;
constexpr int k_vocabulary = 5'000;

struct Query {
    const char* label;
    std::string text;
};

// Word `rank` of the vocabulary: syllables, so that words share prefixes as real ones do.
std::string vocabulary_word(int rank) {
    static const char* syllables[] = {"ka", "lo", "mi", "ne", "ru", "sa", "ti", "vo",
                                      "ze", "ba", "do", "fu", "gi", "ho", "ju", "pe"};
    std::string word;
    // The base-16 digits of rank + 16, lowest first, pick the syllables. Rank 40 gives 56 = 3 * 16
    // + 8, so "ze" and then "ne": "zene". Adding 16 gives even rank 0 two syllables ("kalo"), and
    // as the syllables are all two letters long, no two ranks yield the same word.
    for (int n = rank + 16; n > 0; n /= 16)
        word += syllables[n % 16];
    return word;
}

// Draws message texts from a generator with a fixed seed. generate() starts a fresh one per call,
// so both engines in a run store the same texts in the same order and their figures can be
// compared.
class Texts {
  public:
    Texts() : m_random(7) {
        std::vector<double> weights;
        // Ranks count from 1 here, but the distribution returns indexes from 0: vocabulary_word(0)
        // gets weight 1, vocabulary_word(4) 1/5 and vocabulary_word(40) 1/41.
        for (int rank = 1; rank <= k_vocabulary; ++rank)
            weights.push_back(1.0 / rank);
        m_ranks = std::discrete_distribution<int>(weights.begin(), weights.end());
    }
    std::string next() {
        std::string text;
        // Gives 6 to 15 words, as the remainder runs from 0 to 9.
        const int words = 6 + static_cast<int>(m_random() % 10);
        for (int i = 0; i < words; ++i)
            text += (i == 0 ? "" : " ") + vocabulary_word(m_ranks(m_random));
        return text;
    }

  private:
    std::mt19937 m_random;
    std::discrete_distribution<int> m_ranks;
};

// Opens the database that the app under test uses: by its URL when it has one, otherwise the
// SQLite file in its folder. A failed open throws, which ends the program through the catch in
// main().
std::unique_ptr<sql::Database> open_database(const ChatTestApp& app) {
    if (!app.database_url().empty()) {
        auto database = postgres::PgDatabase::open(app.database_url(), 1);
        if (!database)
            throw std::runtime_error(database.error().text);
        return std::move(*database);
    }
    auto database =
        sqlite::SqliteDatabase::open(app.folder() / "orvane.db", sqlite::Synchronous::Normal);
    if (!database)
        throw std::runtime_error(database.error().text);
    return std::move(*database);
}

// Conversations and messages written straight into the tables, in one transaction each
// 10,000 messages; the engines' own index upkeep runs as for any message.
std::string generate(sql::Database& database, const std::string& user_id, int messages,
                     int conversations) {
    Texts texts;
    std::string company_id;
    (void)database.read("company", [&](sql::Connection& connection) {
        auto row = connection.prepare("SELECT company_id FROM users WHERE id = ?");
        row.bind_all(user_id);
        row.step();
        company_id = row.text(0);
        return Outcome<void>();
    });
    // Turns a failed write into an exception, so that no timing is taken on half-filled tables.
    auto check = [](const Outcome<void>& done) {
        if (!done)
            throw std::runtime_error(done.error().text);
    };
    check(database.write("conversations", [&](sql::Connection& connection) {
        // The bound is inclusive: 1,000 conversations give bench_c0 to bench_c1000, with bench_c0
        // on top of the number asked for.
        for (int c = 0; c <= conversations; ++c) {
            const std::string id = "bench_c" + std::to_string(c);
            connection.execute("INSERT INTO chat_channels (id, company_id, type, name, "
                               "created_at, activity_at) VALUES (?, ?, 'GROUP', ?, 1, 1)",
                               id, company_id, id);
            connection.execute("INSERT INTO chat_members (channel_id, user_id) VALUES (?, ?)", id,
                               user_id);
        }
        return Outcome<void>();
    }));
    // Conversation 0 is the long one the history is paged in. Rows go in 100 a statement,
    // as one round trip to PostgreSQL each costs more than writing them.
    constexpr int k_rows_per_statement = 100;
    // The long history is added to the messages asked for: 100,000 become 112,000 rows, written in
    // twelve transactions of which the last holds 2,000.
    const int total = messages + k_long_history;
    for (int start = 0; start < total; start += 10'000) {
        check(database.write("messages", [&](sql::Connection& connection) {
            const int end = std::min(total, start + 10'000);
            for (int first = start; first < end; first += k_rows_per_statement) {
                // The last statement can be shorter, for instance 50 rows when the total is
                // 112,050, so the placeholders are counted out for each statement.
                const int rows = std::min(k_rows_per_statement, end - first);
                std::string insert = "INSERT INTO chat_messages (id, channel_id, author_id, body, "
                                     "created_at) VALUES ";
                for (int row = 0; row < rows; ++row)
                    insert += row == 0 ? "(?, ?, ?, ?, ?)" : ", (?, ?, ?, ?, ?)";
                auto statement = connection.prepare(insert);
                for (int row = 0; row < rows; ++row) {
                    const int i = first + row;
                    // The first 12,000 messages fill conversation 0 and the rest go round the
                    // others in turn: with 1,000 conversations, message 12,000 lands in bench_c1,
                    // 12,001 in bench_c2 and 13,000 in bench_c1 again.
                    const int channel = i < k_long_history ? 0 : 1 + i % conversations;
                    // Parameters are numbered from 1 across the whole statement, five to a row, so
                    // row 2 takes 11 to 15. The order must match the column list of the INSERT.
                    statement.bind(row * 5 + 1, "bench_m" + std::to_string(i));
                    statement.bind(row * 5 + 2, "bench_c" + std::to_string(channel));
                    statement.bind(row * 5 + 3, user_id);
                    statement.bind(row * 5 + 4, texts.next());
                    // The message number doubles as its time, so insertion order and time order
                    // agree.
                    statement.bind(row * 5 + 5, static_cast<std::int64_t>(i));
                }
                statement.run();
            }
            return Outcome<void>();
        }));
    }
    // PostgreSQL's autovacuum would gather the planner's statistics in time; here at once.
    check(database.write("statistics", [](sql::Connection& connection) {
        if (connection.dialect() == sql::Dialect::Postgres)
            connection.execute_script("ANALYZE");
        return Outcome<void>();
    }));
    // Message 1,999 has exactly 10,000 newer ones in the long conversation (2,000 to 11,999) and
    // 1,999 older ones, which leaves something to page through on either side.
    return "bench_m" + std::to_string(k_long_history - 1 - k_history_back);
}

struct Figures {
    double p50 = 0;
    double p99 = 0;
};

// Runs the work k_rounds times and sorts the times. The first round counts too, so a cold start
// shows up in the tail. An exception from the work abandons the whole measurement.
template <typename Work> Figures time_us(Work work) {
    std::vector<double> samples;
    for (int round = 0; round < k_rounds; ++round) {
        const auto start = SteadyClock::now();
        work();
        samples.push_back(
            std::chrono::duration<double, std::micro>(SteadyClock::now() - start).count());
    }
    std::sort(samples.begin(), samples.end());
    // With 200 samples these are indexes 100 and 198, so the p99 is the second slowest round.
    return {samples[samples.size() / 2], samples[samples.size() * 99 / 100]};
}

std::string url_encoded(const std::string& text) {
    std::string out;
    // Escaping spaces is enough for the queries here, which are lower-case syllables and spaces.
    // Text with other reserved characters would need real encoding.
    for (const char c : text)
        out += c == ' ' ? std::string("%20") : std::string(1, c);
    return out;
}

// A ratio above 1 means the measured side was slower than the baseline. The "bare" columns show
// whatever baseline is passed, which for the history lines is the latest page through the route.
void print(const char* engine, const std::string& label, Figures measured, Figures baseline) {
    std::printf("%-10s %-34s p50 %8.0f us  p99 %8.0f us   bare p50 %8.0f us  p99 %8.0f us   "
                "ratio p50 %.2fx p99 %.2fx\n",
                engine, label.c_str(), measured.p50, measured.p99, baseline.p50, baseline.p99,
                measured.p50 / baseline.p50, measured.p99 / baseline.p99);
    std::fflush(stdout);
}

// Fills one engine's database and then times the searches and the history pages on it. The app is
// declared before the database, so this extra connection is destroyed first.
void run(const char* engine, int messages, int conversations) {
    ChatTestApp app;
    auto database = open_database(app);
    const auto generated_at = SteadyClock::now();
    const std::string back_cursor = generate(*database, app.id("Priya"), messages, conversations);
    std::printf("%-10s generated %d messages in %d conversations (+%d in one) in %.1f s\n", engine,
                messages, conversations, k_long_history,
                std::chrono::duration<double>(SteadyClock::now() - generated_at).count());
    std::fflush(stdout);
    const bool postgres = !app.database_url().empty();
    // Both forms ask only the full-text index for the newest matches, by descending key, with no
    // joins and no message text. What the route costs beyond that is what the ratio shows.
    const std::string bare_sql =
        postgres ? "SELECT seq FROM chat_messages WHERE words @@ to_tsquery('simple', "
                   "unaccent(?)) ORDER BY seq DESC LIMIT 21"
                 : "SELECT rowid FROM chat_message_words WHERE chat_message_words MATCH ? ORDER "
                   "BY rowid DESC LIMIT 21";
    const std::string token = app.token("Priya");
    // The single word is a fairly rare one (weight 1/41), while the three are among the most
    // frequent (weights 1, 1/2 and 1/5): "kalo", "lolo" and "rulo".
    for (const Query& query : {Query{"one word", vocabulary_word(40)},
                               Query{"three words", vocabulary_word(0) + " " + vocabulary_word(1) +
                                                        " " + vocabulary_word(4)}}) {
        auto search = chat::read_search(query.text);
        // The bare query gets its match text from the search parser and the engine's own term
        // builder, prepared once outside the timed work.
        const std::string match =
            postgres ? chat::tsquery_text(search->terms) : chat::fts5_match(search->terms);
        // Overwritten in each round and printed in the label, so a query that matched nothing is
        // visible as (0) beside its times.
        std::size_t found = 0;
        Figures route = time_us([&] {
            auto reply = app.call_with_token(
                http::verb::get, "/api/chat/search?q=" + url_encoded(query.text), token);
            // An error answer would be quick and would pass for a fast search, so it stops the
            // benchmark instead.
            if (reply.status != 200)
                throw std::runtime_error(reply.body);
            found = reply.json["data"].size();
        });
        Figures bare = time_us([&] {
            (void)database->read("bare", [&](sql::Connection& connection) {
                auto rows = connection.prepare(bare_sql);
                rows.bind_all(match);
                // Stepping is what makes the engine produce the rows, so the loop runs to the end
                // though nothing is read from them.
                while (rows.step()) {
                }
                return Outcome<void>();
            });
        });
        print(engine, std::string("search, ") + query.label + " (" + std::to_string(found) + ")",
              route, bare);
    }
    const std::string history = "/api/chat/channels/bench_c0/messages";
    Figures latest = time_us([&] { app.call_with_token(http::verb::get, history, token); });
    // The same cursor serves both directions: "before" here and "after" below. Both are printed
    // against the one measurement of the latest page, so a ratio near 1 means that depth costs
    // little.
    Figures back = time_us(
        [&] { app.call_with_token(http::verb::get, history + "?before=" + back_cursor, token); });
    print(engine, "history, 10,000 back vs latest", back, latest);
    Figures forward = time_us(
        [&] { app.call_with_token(http::verb::get, history + "?after=" + back_cursor, token); });
    print(engine, "history after, 10,000 back vs latest", forward, latest);
}

} // namespace

int main(int argc, char** argv) {
    try {
        const int messages = argc > 1 ? std::atoi(argv[1]) : 100'000;
        const int conversations = argc > 2 ? std::atoi(argv[2]) : 1'000;
        run("sqlite", messages, conversations);
        if (std::getenv("PGHOST") != nullptr) {
            // Has to be set before run() builds its ChatTestApp. The URL names no host, so libpq
            // takes it from PGHOST. The variable stays set for the rest of the process, which is
            // why SQLite goes first.
            setenv("ORVANE_TEST_DATABASE", "postgresql://", 1);
            run("postgres", messages, conversations);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "search bench: %s\n", error.what());
        return 1;
    }
    return 0;
}
