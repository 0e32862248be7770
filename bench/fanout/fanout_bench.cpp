// Fan-out of live events: one sender posts messages into a group whose members hold live
// connections between them, all on loopback against the real orvane-devserver, on SQLite and
// (inside a throw-away cluster) on PostgreSQL, side by side in one run:
// - saturation: 1, 10, 100 and 500 connections, the sender posting as fast as it can:
//   messages per second (each message's last delivery counts), deliveries per second and the
//   p50/p99 delivery latency;
// - fixed rate: 500 connections, 100 messages a second: p50/p99 delivery latency;
// - with both, the CPU time the service (and PostgreSQL) spent per delivery: the receiving
//   side shares this machine, so the throughput also depends on what it costs;
// - cost per frame (PostgreSQL): 500 connections on one process against 250 on each of two,
//   the same fixed rate: CPU time of every service process and of PostgreSQL per delivery.
#include "storage/postgres/pg_connection.h"
#include "support/bench_main.h"
#include "support/http_client.h"
#include "support/server_process.h"
#include "support/service_fixture.h"
#include "support/test_database.h"

#include <boost/asio/connect.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace orvane::server;
using namespace orvane::server::testing;
namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr int k_messages = 600;
constexpr int k_saturation_rounds = 3;
constexpr std::size_t k_sizes[] = {1, 10, 100, 500};
constexpr std::size_t k_fixed_connections = 500;
constexpr int k_fixed_rate = 100;
constexpr int k_fixed_messages = 500;

std::int64_t now_us() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               SteadyClock::now().time_since_epoch())
        .count();
}

// The length of the server frame at the front of `bytes` (unmasked, as servers send them)
// and where its payload begins, or nothing while its header is incomplete.
std::optional<std::pair<std::size_t, std::size_t>> frame_at(std::string_view bytes) {
    if (bytes.size() < 2)
        return std::nullopt;
    std::size_t header = 2;
    std::uint64_t length = static_cast<std::uint8_t>(bytes[1]) & 0x7F;
    if (length >= 126) {
        const std::size_t extended = length == 126 ? 2 : 8;
        if (bytes.size() < header + extended)
            return std::nullopt;
        length = 0;
        for (std::size_t i = 0; i < extended; ++i)
            length = (length << 8) | static_cast<std::uint8_t>(bytes[header + i]);
        header += extended;
    }
    return std::pair{header, static_cast<std::size_t>(length)};
}

// Every connection of one size, read on one thread; each frame's latency is taken from the
// send time the message body carries. After the handshake the frames are read straight off
// the socket, and the message events found by their text: a full client's work per frame
// would cost this process, which shares the machine with the service, more than the
// service spends sending it.
class Receivers {
  public:
    Receivers(unsigned short port, const std::vector<std::string>& tokens, std::size_t count) {
        for (std::size_t i = 0; i < count; ++i) {
            websocket::stream<beast::tcp_stream> ws(m_io);
            beast::get_lowest_layer(ws).connect(
                net::ip::tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
            ws.handshake("127.0.0.1", "/ws/chat?token=" + tokens[i % tokens.size()]);
            m_connections.push_back(
                std::make_unique<Connection>(beast::get_lowest_layer(ws).release_socket()));
        }
        for (auto& connection : m_connections)
            read(*connection);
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
    struct Connection {
        explicit Connection(net::ip::tcp::socket&& from) : socket(std::move(from)) {}
        net::ip::tcp::socket socket;
        std::string bytes;
        std::size_t filled = 0;
    };

    void read(Connection& connection) {
        if (connection.bytes.size() - connection.filled < 16 * 1024)
            connection.bytes.resize(connection.filled + 64 * 1024);
        connection.socket.async_read_some(
            net::buffer(connection.bytes.data() + connection.filled,
                        connection.bytes.size() - connection.filled),
            [this, &connection](beast::error_code error, std::size_t bytes) {
                if (error)
                    return;
                connection.filled += bytes;
                take_frames(connection, now_us());
                read(connection);
            });
    }

    void take_frames(Connection& connection, std::int64_t received) {
        std::string_view waiting(connection.bytes.data(), connection.filled);
        while (const auto frame = frame_at(waiting)) {
            const auto [header, length] = *frame;
            if (waiting.size() < header + length)
                break;
            const std::string_view payload = waiting.substr(header, length);
            if (payload.ends_with(R"("type":"message"})")) {
                if (const auto sent = payload.find(R"("body":"t=)"); sent != payload.npos) {
                    std::scoped_lock lock(m_mutex);
                    m_latencies.push_back(received - std::atoll(payload.data() + sent + 10));
                }
                m_last_us = received;
                ++m_deliveries;
            }
            waiting.remove_prefix(header + length);
        }
        const std::size_t left = waiting.size();
        std::memmove(connection.bytes.data(), waiting.data(), left);
        connection.filled = left;
    }

    net::io_context m_io;
    std::vector<std::unique_ptr<Connection>> m_connections;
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

// The fields of the process's /proc stat line from the third (its state) on: the command
// name before them may hold spaces, so they begin after its ')'.
std::istringstream stat_fields(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    return std::istringstream(text.substr(text.rfind(')') + 2));
}

// CPU time (user and system) a process has used, with that of its children it has reaped.
double cpu_seconds(pid_t pid) {
    std::istringstream fields = stat_fields(pid);
    std::string field;
    double ticks = 0;
    for (int i = 3; fields >> field; ++i) {
        // utime, stime, cutime, cstime.
        if (i >= 14 && i <= 17)
            ticks += std::stod(field);
        if (i == 17)
            break;
    }
    return ticks / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

pid_t parent_of(pid_t pid) {
    std::istringstream fields = stat_fields(pid);
    std::string state;
    pid_t parent = 0;
    fields >> state >> parent;
    return parent;
}

// The CPU time of the PostgreSQL server `database` runs on: its main process (with the
// backends it has reaped) and every backend still running.
double database_cpu_seconds(const std::string& database) {
    auto connection = postgres::PgConnection::connect(database);
    if (!connection)
        throw std::runtime_error(connection.error().text);
    sql::Statement backend = (*connection)->prepare("SELECT pg_backend_pid()");
    backend.step();
    const pid_t main = parent_of(static_cast<pid_t>(backend.integer(0)));
    double total = cpu_seconds(main);
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (!std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c); }))
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(name));
        if (parent_of(pid) == main)
            total += cpu_seconds(pid);
    }
    return total;
}

// Service processes over one data folder and `database` ("" for SQLite), and a group of
// four people that a fifth posts into.
class Setup {
  public:
    Setup(const std::string& database, std::size_t processes) : m_database(database) {
        std::vector<std::string> args = {"--connections-per-user", "1000", "--threads", "2"};
        if (!database.empty())
            args.insert(args.end(), {"--database", database});
        for (std::size_t i = 0; i < processes; ++i) {
            std::vector<std::string> own = args;
            if (i == 0)
                own.insert(own.end(), {"--seed", "demo"});
            m_servers.push_back(std::make_unique<ServerProcess>(m_data.path(), own));
        }
        const ServerProcess& server = *m_servers.front();
        m_sender = sign_in(server, m_data.path(), "jordan@orvane.test");
        std::vector<std::string> member_ids;
        for (const char* email :
             {"priya@orvane.test", "leo@orvane.test", "mina@orvane.test", "avery@orvane.test"}) {
            m_member_tokens.push_back(sign_in(server, m_data.path(), email));
            member_ids.push_back(http_call(server.port(), http::verb::get, "/auth/me", nullptr,
                                           bearer(m_member_tokens.back()))
                                     .json.at("id"));
        }
        const Reply group = http_call(
            server.port(), http::verb::post, "/api/chat/channels",
            {{"type", "GROUP"}, {"name", "Fan-out"}, {"memberIds", member_ids}}, bearer(m_sender));
        if (group.status != 201)
            throw std::runtime_error("cannot create the group: " + group.body);
        m_messages =
            "/api/chat/channels/" + group.json.at("data").at("id").get<std::string>() + "/messages";
    }

    const ServerProcess& server(std::size_t i) const { return *m_servers[i]; }

    // CPU time used so far by the service processes, and by them and PostgreSQL together.
    double service_cpu_seconds() const {
        double total = 0;
        for (const auto& server : m_servers)
            total += cpu_seconds(server->pid());
        return total;
    }
    double all_cpu_seconds() const {
        return service_cpu_seconds() +
               (m_database.empty() ? 0.0 : database_cpu_seconds(m_database));
    }
    std::size_t processes() const { return m_servers.size(); }
    const std::vector<std::string>& member_tokens() const { return m_member_tokens; }

    void post(const std::string& body) const {
        http_call(m_servers.front()->port(), http::verb::post, m_messages, {{"body", body}},
                  bearer(m_sender));
    }

    // A warm-up message shows every connection of `receivers` has joined.
    bool warm_up(std::vector<Receivers*> receivers, std::size_t connections) const {
        std::size_t before = 0;
        for (Receivers* group : receivers)
            before += group->deliveries();
        post("warm-up");
        return wait_until(
            [&] {
                std::size_t now = 0;
                for (Receivers* group : receivers)
                    now += group->deliveries();
                return now >= before + connections;
            },
            std::chrono::seconds(30));
    }

    // Posts `count` messages, one every 1/`rate` of a second, each carrying its send time.
    void post_at_rate(int count, int rate) const {
        const auto start = SteadyClock::now();
        for (int i = 0; i < count; ++i) {
            std::this_thread::sleep_until(start + std::chrono::microseconds(1'000'000 * i / rate));
            post("t=" + std::to_string(now_us()));
        }
    }

  private:
    std::string m_database;
    TempFolder m_data;
    std::vector<std::unique_ptr<ServerProcess>> m_servers;
    std::string m_sender;
    std::vector<std::string> m_member_tokens;
    std::string m_messages;
};

// `cpu_seconds`: of the service processes and PostgreSQL over the run.
void print_latency_row(const char* engine, const char* mode, std::size_t connections,
                       double seconds, std::size_t messages, std::vector<std::int64_t> latencies,
                       double cpu_seconds) {
    const double deliveries = static_cast<double>(messages * connections);
    std::printf("%-11s %-11s %-12zu %12.0f %14.0f %9.2f %9.2f %13.2f\n", engine, mode, connections,
                static_cast<double>(messages) / seconds, deliveries / seconds,
                static_cast<double>(percentile(latencies, 0.50)) / 1000.0,
                static_cast<double>(percentile(latencies, 0.99)) / 1000.0,
                cpu_seconds * 1e6 / deliveries);
}

// One round of `k_messages` posted as fast as the sender can to `receivers`.
struct SaturationRound {
    double seconds = 0;
    std::vector<std::int64_t> latencies;
    double cpu_seconds = 0;
};

std::optional<SaturationRound> saturation_round(const Setup& setup, Receivers& receivers,
                                                std::size_t size) {
    receivers.take_latencies();
    const std::size_t before = receivers.deliveries();
    const double cpu_before = setup.all_cpu_seconds();
    const auto start = now_us();
    for (int i = 0; i < k_messages; ++i)
        setup.post("t=" + std::to_string(now_us()));
    const std::size_t expected = before + size * k_messages;
    if (!wait_until([&] { return receivers.deliveries() >= expected; }, std::chrono::seconds(120)))
        return std::nullopt;
    return SaturationRound{static_cast<double>(receivers.last_delivery_us() - start) / 1e6,
                           receivers.take_latencies(), setup.all_cpu_seconds() - cpu_before};
}

// Every size, the sender posting as fast as it can; of three rounds the middle one by
// throughput is shown, as this shared machine's figures vary from round to round.
int saturation(const char* engine, const std::string& database) {
    const Setup setup(database, 1);
    for (const std::size_t size : k_sizes) {
        Receivers receivers(setup.server(0).port(), setup.member_tokens(), size);
        if (!setup.warm_up({&receivers}, size)) {
            std::fprintf(stderr, "connections did not all join at size %zu\n", size);
            return 1;
        }
        std::vector<SaturationRound> rounds;
        for (int round = 0; round < k_saturation_rounds; ++round) {
            auto done = saturation_round(setup, receivers, size);
            if (!done) {
                std::fprintf(stderr, "deliveries missing at size %zu\n", size);
                return 1;
            }
            rounds.push_back(std::move(*done));
        }
        std::sort(rounds.begin(), rounds.end(),
                  [](const auto& a, const auto& b) { return a.seconds < b.seconds; });
        SaturationRound& middle = rounds[rounds.size() / 2];
        print_latency_row(engine, "saturation", size, middle.seconds, k_messages,
                          std::move(middle.latencies), middle.cpu_seconds);
    }
    return 0;
}

// Connections spread evenly over the processes of `setup`, the sender at the fixed rate.
struct FixedRun {
    std::size_t deliveries = 0;
    std::vector<std::int64_t> latencies;
    double seconds = 0;
};

std::optional<FixedRun> run_fixed_rate(const Setup& setup) {
    std::vector<std::unique_ptr<Receivers>> groups;
    std::vector<Receivers*> all;
    const std::size_t each = k_fixed_connections / setup.processes();
    for (std::size_t i = 0; i < setup.processes(); ++i) {
        groups.push_back(
            std::make_unique<Receivers>(setup.server(i).port(), setup.member_tokens(), each));
        all.push_back(groups.back().get());
    }
    if (!setup.warm_up(all, k_fixed_connections))
        return std::nullopt;
    std::size_t before = 0;
    for (Receivers* group : all) {
        group->take_latencies();
        before += group->deliveries();
    }
    const auto start = now_us();
    setup.post_at_rate(k_fixed_messages, k_fixed_rate);
    const std::size_t expected = before + k_fixed_connections * k_fixed_messages;
    FixedRun run;
    if (!wait_until(
            [&] {
                std::size_t now = 0;
                for (Receivers* group : all)
                    now += group->deliveries();
                return now >= expected;
            },
            std::chrono::seconds(120)))
        return std::nullopt;
    run.seconds = static_cast<double>(now_us() - start) / 1e6;
    run.deliveries = expected - before;
    for (Receivers* group : all) {
        auto latencies = group->take_latencies();
        run.latencies.insert(run.latencies.end(), latencies.begin(), latencies.end());
    }
    return run;
}

int fixed_rate(const char* engine, const std::string& database) {
    const Setup setup(database, 1);
    const double cpu_before = setup.all_cpu_seconds();
    auto run = run_fixed_rate(setup);
    if (!run) {
        std::fprintf(stderr, "the fixed-rate run did not complete on %s\n", engine);
        return 1;
    }
    print_latency_row(engine, "100 msg/s", k_fixed_connections, run->seconds, k_fixed_messages,
                      std::move(run->latencies), setup.all_cpu_seconds() - cpu_before);
    return 0;
}

// CPU time per delivered frame of `processes` service processes and PostgreSQL.
int cost_per_frame(const std::string& database, std::size_t processes, double& per_frame_us) {
    const Setup setup(database, processes);
    const double service_before = setup.service_cpu_seconds();
    const double database_before = database_cpu_seconds(database);
    auto run = run_fixed_rate(setup);
    if (!run) {
        std::fprintf(stderr, "the cost run did not complete with %zu processes\n", processes);
        return 1;
    }
    const double service = setup.service_cpu_seconds() - service_before;
    const double postgres = database_cpu_seconds(database) - database_before;
    per_frame_us = (service + postgres) * 1e6 / static_cast<double>(run->deliveries);
    std::printf("%-10zu %-12zu %12.2f %12.2f %14.2f\n", processes, k_fixed_connections / processes,
                service, postgres, per_frame_us);
    return 0;
}

// SQLite always; PostgreSQL too when run inside a throw-away cluster, as scripts/bench does.
int run_all() {
    const TestDatabase shared;
    std::vector<std::pair<const char*, std::string>> engines = {{"sqlite", ""}};
    if (!shared.url().empty())
        engines.emplace_back("postgresql", shared.url());

    std::printf("%-11s %-11s %-12s %12s %14s %9s %9s %13s\n", "engine", "sender", "connections",
                "messages/s", "deliveries/s", "p50 ms", "p99 ms", "cpu us/frame");
    for (const auto& [engine, database] : engines)
        if (const int failed = saturation(engine, database))
            return failed;
    for (const auto& [engine, database] : engines)
        if (const int failed = fixed_rate(engine, database))
            return failed;
    if (shared.url().empty())
        return 0;

    std::printf("\nCPU per delivered frame at %d messages/s to %zu connections (PostgreSQL)\n",
                k_fixed_rate, k_fixed_connections);
    std::printf("%-10s %-12s %12s %12s %14s\n", "processes", "connections", "service s",
                "postgres s", "us per frame");
    double one = 0;
    double two = 0;
    if (const int failed = cost_per_frame(shared.url(), 1, one))
        return failed;
    if (const int failed = cost_per_frame(shared.url(), 2, two))
        return failed;
    std::printf("two processes against one: %.2fx the CPU per frame\n", two / one);
    return 0;
}

} // namespace

int main() {
    return run_bench("fan-out", run_all);
}
