#include "common/unique_fd.h"
#include "support/http_client.h"
#include "support/live_server.h"

#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace orvane::server::testing {
namespace {

namespace net = boost::asio;
using tcp = net::ip::tcp;
using namespace std::chrono_literals;

constexpr std::string_view k_request = "GET /auth/me HTTP/1.1\r\nHost: x\r\n\r\n";
constexpr std::string_view k_half_request = "GET /auth/me HTTP/1.1\r\nHost: x\r\n";

// A connection to the service from `from` (any address of the loopback network), whose reads
// give up after ten seconds so that a reply that never comes fails instead of hanging.
class Connection {
  public:
    Connection(net::io_context& io, unsigned short port, const char* from = "127.0.0.1")
        : m_socket(io) {
        m_socket.open(tcp::v4());
        m_socket.bind(tcp::endpoint(net::ip::make_address(from), 0));
        timeval timeout{10, 0};
        ::setsockopt(m_socket.native_handle(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        m_socket.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
    }

    void send(std::string_view bytes) {
        boost::system::error_code ignored;
        net::write(m_socket, net::buffer(bytes), ignored);
    }

    // The status of the next reply; 0 when the service closed the connection without one.
    int status() {
        boost::beast::flat_buffer buffer;
        http::response<http::string_body> response;
        boost::system::error_code error;
        http::read(m_socket, buffer, response, error);
        return error ? 0 : static_cast<int>(response.result_int());
    }

    // The service closed the connection without a reply (rather than a read giving up).
    bool closed_by_service() {
        char byte = 0;
        boost::system::error_code error;
        const std::size_t read = m_socket.read_some(net::buffer(&byte, 1), error);
        return read == 0 && (error == net::error::eof || error == net::error::connection_reset);
    }

  private:
    tcp::socket m_socket;
};

TEST(ConnectionLimits, OneAddressHoldsOnlyItsShareAndTheServiceOnlyItsTotal) {
    LiveServer server(4, ConnectionPolicy{3, 5, 60s});
    net::io_context io;
    // Half-sent requests hold their connections.
    std::vector<std::unique_ptr<Connection>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(std::make_unique<Connection>(io, server.port(), "127.0.0.2"));
        held.back()->send(k_half_request);
    }
    Connection over_share(io, server.port(), "127.0.0.2");
    over_share.send(k_request);
    EXPECT_EQ(over_share.status(), 0) << "a fourth from the same address is closed";

    Connection other(io, server.port(), "127.0.0.3");
    other.send(k_request);
    EXPECT_EQ(other.status(), 401) << "another address is still served";
    held.push_back(std::make_unique<Connection>(io, server.port(), "127.0.0.4"));
    held.back()->send(k_half_request);
    Connection over_total(io, server.port(), "127.0.0.5");
    over_total.send(k_request);
    EXPECT_EQ(over_total.status(), 0) << "one beyond the total is closed, whatever its address";

    // A connection that ends gives its place back.
    held.front().reset();
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (status == 0 && std::chrono::steady_clock::now() < deadline) {
        Connection again(io, server.port(), "127.0.0.2");
        again.send(k_request);
        status = again.status();
        if (status == 0)
            std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(status, 401);
}

TEST(ConnectionLimits, AHalfSentRequestIsClosedSoonWhileAnIdleKeptAliveConnectionWaits) {
    LiveServer server(4, ConnectionPolicy{100, 100, 1s});
    net::io_context io;
    Connection kept(io, server.port());
    kept.send(k_request);
    ASSERT_EQ(kept.status(), 401);

    Connection silent(io, server.port());
    Connection half_sent(io, server.port());
    half_sent.send(k_half_request);
    EXPECT_TRUE(silent.closed_by_service()) << "a new connection must send its headers soon";
    EXPECT_TRUE(half_sent.closed_by_service());

    kept.send(k_request);
    EXPECT_EQ(kept.status(), 401) << "between requests a kept-alive connection may wait longer";
    kept.send(k_half_request);
    EXPECT_TRUE(kept.closed_by_service()) << "but once a request begins its headers must follow";
}

// Standard error, sent into a pipe this test reads while the process has no descriptor left.
class StderrPipe {
  public:
    StderrPipe() {
        int ends[2];
        if (::pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0)
            throw std::runtime_error("pipe");
        m_read.reset(ends[0]);
        const common::UniqueFd write_end(ends[1]);
        std::fflush(stderr);
        m_saved.reset(::dup(STDERR_FILENO));
        ::dup2(write_end.get(), STDERR_FILENO);
    }
    ~StderrPipe() {
        std::fflush(stderr);
        ::dup2(m_saved.get(), STDERR_FILENO);
    }

    // Everything written so far.
    const std::string& text() {
        char chunk[4096];
        ssize_t got = 0;
        while ((got = ::read(m_read.get(), chunk, sizeof chunk)) > 0)
            m_text.append(chunk, static_cast<std::size_t>(got));
        return m_text;
    }

    // Waits (ten seconds at most) for `needle` to be written.
    bool wait_for(std::string_view needle) {
        for (int i = 0; i < 1000; ++i) {
            if (text().find(needle) != std::string::npos)
                return true;
            pollfd readable{m_read.get(), POLLIN, 0};
            ::poll(&readable, 1, 10);
        }
        return false;
    }

  private:
    common::UniqueFd m_read;
    common::UniqueFd m_saved;
    std::string m_text;
};

std::size_t count_of(std::string_view text, std::string_view needle) {
    std::size_t count = 0;
    for (auto at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + 1))
        ++count;
    return count;
}

TEST(ConnectionLimits, RunningOutOfDescriptorsPausesAcceptingAndIsLoggedOnce) {
    LiveServer server;
    net::io_context io;
    Connection early(io, server.port());
    early.send(k_request);
    ASSERT_EQ(early.status(), 401);
    // Sockets made now connect later without needing a descriptor then.
    std::vector<tcp::socket> waiting;
    for (int i = 0; i < 4; ++i) {
        waiting.emplace_back(io).open(tcp::v4());
        timeval timeout{10, 0};
        ::setsockopt(waiting.back().native_handle(), SOL_SOCKET, SO_RCVTIMEO, &timeout,
                     sizeof timeout);
    }
    StderrPipe log;

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
    // The lowest free descriptor becomes the limit: nothing more opens, here or in the service.
    const int lowest = common::UniqueFd(::dup(STDIN_FILENO)).get();
    rlimit lowered = saved;
    lowered.rlim_cur = static_cast<rlim_t>(lowest);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &lowered), 0);
    for (auto& socket : waiting)
        socket.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), server.port()));
    const bool logged = log.wait_for("accept:");
    // A connection already open is still answered meanwhile, which takes the time a
    // spinning accept loop would need to log again and again.
    early.send(k_request);
    const int answered_meanwhile = early.status();
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &saved), 0);

    EXPECT_TRUE(logged);
    EXPECT_EQ(answered_meanwhile, 401);
    // Once descriptors are free again the waiting connections are accepted and answered.
    for (auto& socket : waiting) {
        boost::system::error_code error;
        net::write(socket, net::buffer(k_request), error);
        boost::beast::flat_buffer buffer;
        http::response<http::string_body> response;
        http::read(socket, buffer, response, error);
        EXPECT_FALSE(error) << error.message();
        EXPECT_EQ(response.result_int(), 401u);
    }
    EXPECT_EQ(count_of(log.text(), "accept:"), 1u) << log.text().substr(0, 2000);
}

} // namespace
} // namespace orvane::server::testing
