// Fan-out of live events: one sender posts messages into a group whose members hold 1, 10,
// 100 and 500 live connections between them, all on loopback against the real
// orvane-devserver. Reports, per size, messages per second (each message's last delivery
// counts), deliveries per second and the p50/p99 delivery latency, side by side in one run.
#include "support/http_client.h"
#include "support/server_process.h"
#include "support/service_fixture.h"
#include "support/test_database.h"

#include <boost/asio/connect.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace orvane::server;
using namespace orvane::server::testing;
namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr int k_messages = 200;
constexpr std::size_t k_sizes[] = {1, 10, 100, 500};

std::int64_t now_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               SteadyClock::now().time_since_epoch())
        .count();
}

// Every connection of one size, read on one thread; each frame's latency is taken from the
// send time the message body carries.
class Receivers {
  public:
    Receivers(unsigned short port, const std::vector<std::string>& tokens, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            auto ws = std::make_unique<websocket::stream<beast::tcp_stream>>(m_io);
            beast::get_lowest_layer(*ws).connect(
                net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
            ws->handshake("127.0.0.1", "/ws/chat?token=" + tokens[i % tokens.size()]);
            m_streams.push_back(std::move(ws));
            m_buffers.emplace_back();
        }
        for (std::size_t i = 0; i < m_streams.size(); ++i)
            read(i);
        m_thread = std::thread([this] { m_io.run(); });
    }

    ~Receivers() {
        m_io.stop();
        m_thread.join();
    }

    std::size_t deliveries() const { return m_deliveries; }
    std::int64_t last_delivery_us() const { return m_last_us; }

    std::vector<std::int64_t> take_latencies() {
        std::scoped_lock lock(m_mutex);
        return std::exchange(m_latencies, {});
    }

  private:
    void read(std::size_t i) {
        m_streams[i]->async_read(m_buffers[i], [this, i](beast::error_code error, std::size_t) {
            if (error)
                return;
            const auto received = now_us();
            const auto frame = nlohmann::json::parse(beast::buffers_to_string(m_buffers[i].data()),
                                                     nullptr, false);
            m_buffers[i].consume(m_buffers[i].size());
            if (frame.is_object() && frame.value("type", "") == "message") {
                const std::string body = frame["data"].value("body", "");
                if (body.starts_with("t=")) {
                    std::scoped_lock lock(m_mutex);
                    m_latencies.push_back(received - std::stoll(body.substr(2)));
                }
                m_last_us = received;
                ++m_deliveries;
            }
            read(i);
        });
    }

    net::io_context m_io;
    std::vector<std::unique_ptr<websocket::stream<beast::tcp_stream>>> m_streams;
    std::vector<beast::flat_buffer> m_buffers;
    std::mutex m_mutex;
    std::vector<std::int64_t> m_latencies;
    std::atomic<std::size_t> m_deliveries = 0;
    std::atomic<std::int64_t> m_last_us = 0;
    std::thread m_thread;
};

bool wait_until(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto end = SteadyClock::now() + limit;
    while (!done()) {
        if (SteadyClock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::int64_t percentile(std::vector<std::int64_t>& values, double fraction) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

// One run of every size against a fresh service on `database` ("" for SQLite).
int measure(const char* engine, const std::string& database) {
    TempFolder data;
    std::vector<std::string> args = {"--seed", "demo",      "--connections-per-user",
                                     "1000",   "--threads", "2"};
    if (!database.empty())
        args.insert(args.end(), {"--database", database});
    ServerProcess server(data.path(), args);
    const std::string sender = sign_in(server, data.path(), "jordan@orvane.test");
    std::vector<std::string> member_tokens;
    std::vector<std::string> member_ids;
    for (const char* email :
         {"priya@orvane.test", "leo@orvane.test", "mina@orvane.test", "avery@orvane.test"}) {
        member_tokens.push_back(sign_in(server, data.path(), email));
        member_ids.push_back(http_call(server.port(), http::verb::get, "/auth/me", nullptr,
                                       bearer(member_tokens.back()))
                                 .json.at("id"));
    }
    const Reply group = http_call(
        server.port(), http::verb::post, "/api/chat/channels",
        {{"type", "GROUP"}, {"name", "Fan-out"}, {"memberIds", member_ids}}, bearer(sender));
    if (group.status != 200 && group.status != 201) {
        std::fprintf(stderr, "cannot create the group: %s\n", group.body.c_str());
        return 1;
    }
    const std::string messages_path =
        "/api/chat/channels/" + group.json.at("data").at("id").get<std::string>() + "/messages";

    for (const std::size_t size : k_sizes) {
        Receivers receivers(server.port(), member_tokens, size);
        // A warm-up message shows every connection has joined before timing starts.
        http_call(server.port(), http::verb::post, messages_path, {{"body", "warm-up"}},
                  bearer(sender));
        if (!wait_until([&] { return receivers.deliveries() >= size; }, std::chrono::seconds(30))) {
            std::fprintf(stderr, "connections did not all join at size %zu\n", size);
            return 1;
        }
        receivers.take_latencies();
        const std::size_t before = receivers.deliveries();

        const auto start = now_us();
        for (int i = 0; i < k_messages; ++i)
            http_call(server.port(), http::verb::post, messages_path,
                      {{"body", "t=" + std::to_string(now_us())}}, bearer(sender));
        const std::size_t expected = before + size * k_messages;
        if (!wait_until([&] { return receivers.deliveries() >= expected; },
                        std::chrono::seconds(120))) {
            std::fprintf(stderr, "deliveries missing at size %zu\n", size);
            return 1;
        }
        const double seconds = static_cast<double>(receivers.last_delivery_us() - start) / 1e6;
        auto latencies = receivers.take_latencies();
        std::printf("%-11s %-12zu %12.0f %16.0f %10.2f %10.2f\n", engine, size,
                    k_messages / seconds, static_cast<double>(size * k_messages) / seconds,
                    static_cast<double>(percentile(latencies, 0.50)) / 1000.0,
                    static_cast<double>(percentile(latencies, 0.99)) / 1000.0);
    }
    return 0;
}

} // namespace

// SQLite always; PostgreSQL too when run inside a throw-away cluster, as scripts/bench does.
int main() {
    std::printf("%-11s %-12s %12s %16s %10s %10s\n", "engine", "connections", "messages/s",
                "deliveries/s", "p50 ms", "p99 ms");
    if (const int failed = measure("sqlite", ""))
        return failed;
    const TestDatabase shared;
    return shared.url().empty() ? 0 : measure("postgresql", shared.url());
}
