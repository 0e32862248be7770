/*
 * Occupies the service's conversion workers and queue with previews that cannot finish, then
 * checks that further previews are refused while ordinary requests are still served. Shell scripts
 * put first on PATH take the converter's place: each run adds a line to one file and loops until
 * another file exists, so the test watches and releases the work through the file system. Every
 * preview is requested on its own thread, and the replies collect in a shared vector in order of
 * arrival.
 */
#include "net/server.h"
#include "support/http_client.h"
#include "support/live_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace orvane::server::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Conversions that start (the converter's launcher, first on PATH, says so in `started`) and
// then hold until the test creates `release`.
class HeldConversions : public ::testing::Test {
  protected:
    void SetUp() override {
        write_program("soffice", "exit 1\n");
        // The script never runs the command it is given and exits with 1 once released, so each
        // conversion fails. That is why released previews end in 404 rather than 200.
        write_program("prlimit", "echo started >> '" + started().string() + "'\n" +
                                     "while [ ! -e '" + release().string() +
                                     "' ]; do sleep 0.05; done\nexit 1\n");
        m_old_path = std::getenv("PATH");
        ::setenv("PATH", (m_bin.path().string() + ":" + m_old_path).c_str(), 1);
        m_token = m_server.service().sign_in("priya@test");
    }
    // Whatever the test saw, the held conversions end and their callers are answered.
    void TearDown() override {
        // An empty file is enough, as the script only tests that it exists. It must be created
        // before the joins, which would otherwise wait for conversions that never end.
        std::ofstream(release()) << "";
        for (std::thread& caller : m_callers)
            caller.join();
        ::setenv("PATH", m_old_path.c_str(), 1);
    }

    // Asks for `preview` on a thread of its own; the reply joins `m_replies`.
    void ask(const std::string& preview) {
        // The address is captured by value because the thread outlives this call. The request runs
        // outside the lock, so that callers wait side by side and hold the mutex only to store a
        // reply.
        m_callers.emplace_back([this, preview] {
            Reply reply =
                http_call(m_server.port(), http::verb::get, preview, nullptr, bearer(m_token));
            std::scoped_lock lock(m_mutex);
            m_replies.push_back(std::move(reply));
            m_answered.notify_all();
        });
    }

    void write_program(const std::string& name, const std::string& body) {
        const fs::path script = m_bin.path() / name;
        std::ofstream(script) << "#!/bin/sh\n" << body;
        fs::permissions(script, fs::perms::owner_all);
    }

    fs::path started() const { return m_bin.path() / "started"; }
    fs::path release() const { return m_bin.path() / "release"; }

    // Each started conversion is one line; before the first one the file is missing, the stream
    // fails to open and the count is 0.
    std::size_t started_count() const {
        std::ifstream in(started());
        std::size_t lines = 0;
        for (std::string line; std::getline(in, line);)
            ++lines;
        return lines;
    }

    // The preview address of a newly uploaded presentation.
    std::string uploaded_presentation() {
        const Reply uploaded = m_server.service().upload(
            "/api/chat/attachments/upload", m_token, "deck.pptx",
            "application/vnd.openxmlformats-officedocument.presentationml.presentation",
            "PK\x03\x04 slides");
        EXPECT_EQ(uploaded.status, 201) << uploaded.body;
        return "/api/chat/attachments/" + uploaded.json["data"]["id"].get<std::string>() +
               "/preview";
    }

    // Declared before the server so that it is destroyed after it, members being destroyed in
    // reverse order.
    TempFolder m_bin;
    std::string m_old_path;
    LiveServer m_server;
    std::string m_token;
    std::mutex m_mutex;
    std::condition_variable m_answered;
    // Guarded by `m_mutex` while callers run. The order of arrival matters: the test expects the
    // refusals first.
    std::vector<Reply> m_replies;
    std::vector<std::thread> m_callers;
};

TEST_F(HeldConversions, PreviewsWaitOffTheNetworkThreadsAndAFullQueueIsRefusedAtOnce) {
    // With 2 workers and a queue of 4, for example, capacity would be 6, so 8 previews are
    // uploaded and exactly 2 must be refused.
    const std::size_t capacity = k_heavy_workers + k_heavy_queue;
    const std::size_t extra = 2;
    std::vector<std::string> previews;
    for (std::size_t i = 0; i < capacity + extra; ++i)
        previews.push_back(uploaded_presentation());

    // First every worker takes a conversion, then the rest arrive.
    for (std::size_t i = 0; i < k_heavy_workers; ++i)
        ask(previews[i]);
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    // Every worker must be busy before the rest arrive. Sent all at once, requests could fill the
    // queue before the workers had emptied any of it, and more than `extra` would be refused.
    while (started_count() < k_heavy_workers && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(10ms);
    ASSERT_EQ(started_count(), std::size_t{k_heavy_workers});
    for (std::size_t i = k_heavy_workers; i < previews.size(); ++i)
        ask(previews[i]);

    // While every worker holds a conversion and the queue is full, the requests beyond it
    // are refused at once, and everyone else is still answered by the network threads.
    {
        std::unique_lock lock(m_mutex);
        // Held conversions cannot reply before the release file exists, so the first replies to
        // arrive have to be the refusals.
        ASSERT_TRUE(m_answered.wait_for(lock, 60s, [&] { return m_replies.size() >= extra; }));
    }
    const Reply me =
        http_call(m_server.port(), http::verb::get, "/auth/me", nullptr, bearer(m_token));
    EXPECT_EQ(me.status, 200) << me.body;
    {
        std::scoped_lock lock(m_mutex);
        ASSERT_EQ(m_replies.size(), extra) << "no held conversion was answered";
        for (const Reply& busy : m_replies) {
            EXPECT_EQ(busy.status, 503);
            EXPECT_EQ(busy.json["error"],
                      "The service is busy preparing other files. Please try again in a minute.");
        }
    }
    // Still one start per worker: the queued previews have not reached the converter.
    EXPECT_EQ(started_count(), std::size_t{k_heavy_workers});

    std::ofstream(release()) << "";
    for (std::thread& caller : m_callers)
        caller.join();
    // Joined threads must not be joined again, and TearDown joins whatever is left in this vector.
    m_callers.clear();
    ASSERT_EQ(m_replies.size(), capacity + extra);
    // Skips the refusals, which were stored before the release.
    for (std::size_t i = extra; i < m_replies.size(); ++i) {
        EXPECT_EQ(m_replies[i].status, 404) << m_replies[i].body;
        EXPECT_EQ(m_replies[i].json["error"], "No preview is available for this file.");
    }
    // Refused previews left no line, so the total is the workers' conversions plus the queued
    // ones.
    EXPECT_EQ(started_count(), capacity) << "every queued conversion ran once";
}

} // namespace
} // namespace orvane::server::testing
