/*
 * Runs the server as a separate process over a temporary data folder and checks what must hold
 * across a start, a stop or a kill of that process. Each test creates its TempFolder before its
 * ServerProcess, so the folder outlives the process when both go out of scope. Requests travel
 * over real sockets with a token that sign_in obtains using the process and its data folder. What
 * survived a stop is then judged from the folder itself, through stat or SQLite, or by asking
 * another process started over it.
 */
#include "support/http_client.h"
#include "support/live_client.h"
#include "support/server_process.h"
#include "support/service_fixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <boost/asio/write.hpp>
#include <boost/beast/http.hpp>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace orvane::server::testing {
namespace {

using http::verb;
namespace websocket = boost::beast::websocket;
using namespace std::chrono_literals;
namespace beast = boost::beast;

// True once some upload is arriving in a process's folder under `uploads`.
bool upload_arriving(const std::filesystem::path& uploads) {
    // With an error code passed, a folder that does not exist yet gives an empty range instead of
    // an exception, so callers can poll before it appears.
    std::error_code error;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(uploads, error))
        if (entry.is_regular_file() && entry.path().extension() != ".lock")
            return true;
    return false;
}

TEST(DevserverProcess, SeedsTheDemoOnceAndSignsInThroughTheOutbox) {
    TempFolder data;
    std::string token;
    {
        ServerProcess server(data.path(), {"--seed", "demo"});
        EXPECT_NE(server.banner().find("jordan@orvane.test"), std::string::npos);
        EXPECT_NE(server.banner().find("outbox.jsonl"), std::string::npos);
        // Kept outside the inner scope because the restarted process must accept this same token
        // without a new sign-in.
        token = sign_in(server, data.path(), "jordan@orvane.test");
        const Reply me = http_call(server.port(), verb::get, "/auth/me", nullptr, bearer(token));
        EXPECT_EQ(me.json.at("role"), "COMPANY_ADMIN");
        EXPECT_EQ(me.json.at("companyName"), "Orvane Demo");
    }

    struct stat secret {};
    ASSERT_EQ(::stat((data.path() / "token-secret").c_str(), &secret), 0);
    // The mask drops the file type bits that stat includes: a regular file's 0100600 becomes 0600,
    // readable and writable by its owner alone.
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
    // Copied now, because it is used again after the process has gone.
    const unsigned short port = server.port();

    // terminate() yields the exit status, so it runs on a thread of its own while this one reads
    // the close code from the live connection.
    std::thread stopping([&] { EXPECT_EQ(server.terminate(), 0) << "a clean exit"; });
    EXPECT_EQ(live.close_code_after_read(), websocket::close_code::service_restart);
    stopping.join();
    EXPECT_THROW(http_call(port, verb::get, "/auth/me", nullptr, bearer(token)), std::exception)
        << "nothing listens any more";
}

TEST(DevserverProcess, AProcessStartingOverTheSameDataLeavesAnotherProcesssUploadAlone) {
    TempFolder data;
    ServerProcess first(data.path(), {"--seed", "demo"});
    const std::string token = sign_in(first, data.path(), "priya@orvane.test");
    const std::string content(256 * 1024, 'u');
    const std::string part = "--B\r\nContent-Disposition: form-data; name=\"file\"; "
                             "filename=\"notes.txt\"\r\nContent-Type: text/plain\r\n\r\n";
    const std::string ending = "\r\n--B--\r\n";
    // Written by hand so that the body can be sent in two pieces. Content-Length must count the
    // part header, the content and the closing boundary together, or the server would misjudge
    // where the body ends.
    const std::string head =
        "POST /api/chat/attachments/upload HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + token +
        "\r\nContent-Type: multipart/form-data; boundary=B\r\nContent-Length: " +
        std::to_string(part.size() + content.size() + ending.size()) + "\r\n\r\n";

    boost::asio::io_context io;
    beast::tcp_stream upload(io);
    upload.connect({boost::asio::ip::make_address("127.0.0.1"), first.port()});
    // 131072 of the 262144 bytes go out first; the announced length keeps the request open until
    // the rest follows.
    const std::size_t half = content.size() / 2;
    boost::asio::write(upload, boost::asio::buffer(head + part + content.substr(0, half)));
    // Polls in steps of 10 ms up to 10000 ms, so about ten seconds at most. The second process
    // must not start before the first has a partial file on disk, or the test would prove nothing.
    for (int waited = 0; !upload_arriving(data.path() / "uploads") && waited < 10000; waited += 10)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(upload_arriving(data.path() / "uploads"));

    // Another process starts over the same data folder, as in a rolling restart, and stops.
    { ServerProcess second(data.path()); }

    boost::asio::write(upload, boost::asio::buffer(content.substr(half) + ending));
    beast::flat_buffer buffer;
    beast::http::response<beast::http::string_body> reply;
    beast::http::read(upload, buffer, reply);
    ASSERT_EQ(reply.result_int(), 201) << reply.body();
    // The full 262144 bytes show that both halves ended up in the same attachment.
    EXPECT_EQ(nlohmann::json::parse(reply.body())["data"]["sizeBytes"], content.size());
}

TEST(DevserverProcess, AnsweredWritesSurviveAHardKill) {
    TempFolder data;
    // Only the writer thread touches this while it runs; the test reads it after join(), so it
    // needs no lock.
    std::vector<std::string> answered;
    {
        ServerProcess server(data.path(), {"--seed", "demo"});
        const std::string token = sign_in(server, data.path(), "priya@orvane.test");
        std::atomic<bool> stop = false;
        std::mutex mutex;
        std::condition_variable progressed;
        // Counts the answers under the mutex, so that the waiting thread need not look at
        // `answered` while it is growing.
        std::size_t answered_count = 0;
        bool writer_ended = false;
        std::thread writer([&] {
            for (int i = 0; !stop; ++i) {
                const std::string tour = "tour-" + std::to_string(i);
                try {
                    const Reply reply =
                        http_call(server.port(), verb::post, "/auth/me/tours/" + tour + "/complete",
                                  nlohmann::json::object(), bearer(token));
                    // A tour counts only once its 200 has arrived, since an unanswered write
                    // carries no promise.
                    if (reply.status == 200) {
                        answered.push_back(tour);
                        std::scoped_lock lock(mutex);
                        ++answered_count;
                        progressed.notify_all();
                    }
                } catch (const std::exception&) {
                    break;
                }
            }
            std::scoped_lock lock(mutex);
            writer_ended = true;
            progressed.notify_all();
        });
        // Killed while writes are under way, once enough of them were answered.
        {
            std::unique_lock lock(mutex);
            // The second condition keeps an early failure of the writer from blocking this wait
            // forever; the size check below then fails the test.
            progressed.wait(lock, [&] { return answered_count > 10 || writer_ended; });
        }
        // The kill comes before `stop` is set, so the writer is still sending requests when the
        // process dies. Its next call then throws, or it sees `stop`, and the thread ends either
        // way.
        server.kill_hard();
        stop = true;
        writer.join();
    }
    ASSERT_GT(answered.size(), 10u);

    // The database is checked directly, before another server process opens it.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open((data.path() / "orvane.db").c_str(), &raw), SQLITE_OK);
    std::unique_ptr<sqlite3, decltype(&sqlite3_close)> database(raw, sqlite3_close);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    // The statement must be finalized before the connection closes, because sqlite3_close refuses
    // with SQLITE_BUSY while one is outstanding.
    sqlite3_finalize(check);
    database.reset();

    ServerProcess restarted(data.path());
    const std::string token = sign_in(restarted, data.path(), "priya@orvane.test");
    const Reply me = http_call(restarted.port(), verb::get, "/auth/me", nullptr, bearer(token));
    const auto seen = me.json.at("toursSeen").get<std::vector<std::string>>();
    // There may be more tours than answers: a write can be stored just before the kill and its
    // reply lost, giving 13 seen for 12 answered. The writer sends one request at a time, so the
    // answered ones must come first and in the same order.
    ASSERT_GE(seen.size(), answered.size());
    for (std::size_t i = 0; i < answered.size(); ++i)
        EXPECT_EQ(seen[i], answered[i]);
}

} // namespace
} // namespace orvane::server::testing
