// Exhaustion before sign-in, against the real orvane-devserver on loopback, each figure beside
// the same one with the service left alone:
// - pings: the service's resident memory idle, and after 5 s of pings from one live
//   connection that never reads (reconnecting whenever the service drops it);
// - half-open: a signed-in client's GET /auth/me (p50 and slowest of one every 100 ms over
//   5 s) and the service's CPU over those 5 s, with no other client and with 2,000
//   connections from one other address that each sent half a request and then nothing.
#include "support/bench_main.h"
#include "support/http_client.h"
#include "support/server_process.h"
#include "support/service_fixture.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

using namespace orvane::server;
using namespace orvane::server::testing;
namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;
using SteadyClock = std::chrono::steady_clock;
using namespace std::chrono_literals;

namespace {

constexpr auto k_window = 5s;
constexpr std::size_t k_half_open = 2000;

// The service's resident memory in MB, from /proc.
double resident_mb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.starts_with("VmRSS:"))
            return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

// CPU time (user and system) the process has used, in seconds.
double cpu_seconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::vector<std::string> values((std::istream_iterator<std::string>(fields)), {});
    const double ticks = static_cast<double>(::sysconf(_SC_CLK_TCK));
    // utime and stime are the 14th and 15th fields; the command and its parentheses are gone.
    return (std::stod(values[11]) + std::stod(values[12])) / ticks;
}

// A live connection whose socket is handed back after the handshake, to write on directly.
tcp::socket live_socket(net::io_context& io, unsigned short port, const std::string& token) {
    websocket::stream<beast::tcp_stream> ws(io);
    beast::get_lowest_layer(ws).connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
    ws.handshake("127.0.0.1", "/ws/chat?token=" + token);
    return beast::get_lowest_layer(ws).release_socket();
}

void pings(const ServerProcess& server, const std::string& token) {
    const double idle = resident_mb(server.pid());
    net::io_context io;
    // Pings of the longest payload, masked with a zero key.
    std::string burst;
    for (int i = 0; i < 64; ++i)
        burst += std::string("\x89\xFD\0\0\0\0", 6) + std::string(125, 'p');
    std::size_t sent = 0;
    std::size_t dropped = 0;
    const auto end = SteadyClock::now() + k_window;
    tcp::socket socket = live_socket(io, server.port(), token);
    while (SteadyClock::now() < end) {
        boost::system::error_code error;
        net::write(socket, net::buffer(burst), error);
        if (!error) {
            sent += 64;
            continue;
        }
        ++dropped;
        socket = live_socket(io, server.port(), token);
    }
    const double after = resident_mb(server.pid());
    std::printf("%-44s %10.1f MB\n", "service memory, idle", idle);
    std::printf("%-44s %10.1f MB  (+%.1f MB; %zu pings sent, dropped %zu times)\n",
                "service memory, after 5 s of unread pings", after, after - idle, sent, dropped);
}

struct Window {
    double p50_ms = 0;
    double slowest_ms = 0;
    double cpu_share = 0;
};

// One signed-in request every 100 ms over the window: its latency, and the service's CPU.
Window signed_in_requests(const ServerProcess& server, const std::string& token) {
    std::vector<double> latencies;
    const double cpu_before = cpu_seconds(server.pid());
    const auto start = SteadyClock::now();
    while (SteadyClock::now() - start < k_window) {
        const auto sent = SteadyClock::now();
        const Reply reply =
            http_call(server.port(), http::verb::get, "/auth/me", nullptr, bearer(token));
        const auto took = std::chrono::duration<double, std::milli>(SteadyClock::now() - sent);
        latencies.push_back(reply.status == 200 ? took.count() : 1e9);
        std::this_thread::sleep_until(sent + 100ms);
    }
    const double elapsed = std::chrono::duration<double>(SteadyClock::now() - start).count();
    std::sort(latencies.begin(), latencies.end());
    return {latencies[latencies.size() / 2], latencies.back(),
            (cpu_seconds(server.pid()) - cpu_before) / elapsed};
}

void half_open(const ServerProcess& server, const std::string& token) {
    const Window alone = signed_in_requests(server, token);
    net::io_context io;
    std::vector<tcp::socket> held;
    for (std::size_t i = 0; i < k_half_open; ++i) {
        tcp::socket socket(io);
        socket.open(tcp::v4());
        socket.bind(tcp::endpoint(net::ip::make_address("127.0.0.2"), 0));
        boost::system::error_code error;
        socket.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), server.port()), error);
        if (error)
            continue;
        net::write(socket, net::buffer(std::string_view("GET /auth/me HTTP/1.1\r\nHost: x\r\n")),
                   error);
        held.push_back(std::move(socket));
    }
    const Window attacked = signed_in_requests(server, token);
    // What the service closed: a read that does not wait finds the end of the stream.
    std::size_t closed = 0;
    for (auto& socket : held) {
        socket.non_blocking(true);
        char byte = 0;
        boost::system::error_code error;
        socket.read_some(net::buffer(&byte, 1), error);
        closed += error != net::error::would_block;
    }
    std::printf("%-44s %10s %12s %10s\n", "GET /auth/me, one every 100 ms for 5 s", "p50",
                "slowest", "CPU");
    std::printf("%-44s %7.2f ms %9.2f ms %9.1f %%\n", "  no other client", alone.p50_ms,
                alone.slowest_ms, alone.cpu_share * 100);
    std::printf("%-44s %7.2f ms %9.2f ms %9.1f %%\n", "  2,000 half-open connections, one address",
                attacked.p50_ms, attacked.slowest_ms, attacked.cpu_share * 100);
    std::printf("%-44s %10zu of %zu (by the limit per address)\n", "  half-open ones closed",
                closed, held.size());
}

int run() {
    // 2,000 sockets here, and the service inherits the limit before raising its own.
    rlimit limit{};
    ::getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limit);

    TempFolder data;
    ServerProcess server(data.path(), {"--seed", "demo"});
    const std::string token = sign_in(server, data.path(), "priya@orvane.test");
    pings(server, token);
    half_open(server, token);
    return 0;
}

} // namespace

int main() {
    return run_bench("exhaustion", run);
}
