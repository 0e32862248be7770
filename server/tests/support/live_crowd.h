#pragma once

// Many live connections (/ws/chat) on loopback, read on one thread, for tests that need
// hundreds at once: the message bodies each one receives, in order, and how each was closed.
// A connection the service closes for a restart may reconnect at once to another process,
// as every client's retry does when a whole process restarts.

#include <boost/asio/io_context.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace orvane::server::testing {

class LiveCrowd {
  public:
    // Opens `count` connections to `port`, the i-th with `tokens[i % tokens.size()]`. With a
    // `fallback_port`, a connection closed for a restart opens again there, once.
    LiveCrowd(unsigned short port, std::vector<std::string> tokens, std::size_t count,
              unsigned short fallback_port = 0);
    ~LiveCrowd();
    LiveCrowd(const LiveCrowd&) = delete;
    LiveCrowd& operator=(const LiveCrowd&) = delete;

    std::size_t size() const { return m_members.size(); }
    // The bodies of the messages connection `i` has received, in the order received.
    std::vector<std::string> bodies(std::size_t i) const;
    // How many connections were closed for a restart, and how many of those opened again.
    std::size_t restarted() const;
    std::size_t reopened() const;
    // What went wrong opening connections again, one line each.
    std::vector<std::string> reopen_failures() const;

    // Waits until `done()` holds, checking as frames arrive; false after `limit`.
    bool wait_until(const std::function<bool()>& done,
                    std::chrono::seconds limit = std::chrono::seconds(30)) const;

  private:
    using Stream = boost::beast::websocket::stream<boost::beast::tcp_stream>;
    struct Member {
        std::string token;
        std::unique_ptr<Stream> stream;
        boost::beast::flat_buffer buffer;
        std::vector<std::string> bodies;
        bool restarted = false;
        bool reopened = false;
    };

    void read(std::size_t i);
    void on_closed(std::size_t i);
    void reopen(std::size_t i);

    boost::asio::io_context m_io;
    unsigned short m_fallback_port;
    std::vector<Member> m_members;
    std::vector<std::string> m_failures;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::thread m_thread;
};

} // namespace orvane::server::testing
