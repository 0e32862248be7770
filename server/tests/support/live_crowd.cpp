/*
 * Opens many WebSocket connections with blocking calls, then hands them to one thread that runs
 * m_io. Each connection keeps one read pending, and its handler stores message bodies and starts
 * the next read, or passes the end of the connection to on_closed, which may reopen it on the
 * fallback port. Test threads see the results through accessors that copy or count under m_mutex,
 * and wait_until sleeps on m_changed between checks. Streams and buffers have no lock because
 * after construction just the m_io thread touches them.
 */
#include "support/live_crowd.h"

#include <algorithm>
#include <boost/asio/ip/tcp.hpp>
#include <nlohmann/json.hpp>

namespace orvane::server::testing {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = net::ip::tcp;

namespace {

tcp::endpoint loopback(unsigned short port) {
    return {net::ip::make_address("127.0.0.1"), port};
}

} // namespace

LiveCrowd::LiveCrowd(unsigned short port, std::vector<std::string> tokens, std::size_t count,
                     unsigned short fallback_port)
    : m_fallback_port(fallback_port), m_members(count) {
    // m_members has its full size from the start and never grows, so handlers can find a
    // connection by index. Tokens are dealt out in turn: with two tokens and five connections, 0,
    // 2 and 4 use the first. The list must not be empty when count is above zero.
    for (std::size_t i = 0; i < count; ++i) {
        Member& member = m_members[i];
        member.token = tokens[i % tokens.size()];
        member.stream = std::make_unique<Stream>(m_io);
        beast::get_lowest_layer(*member.stream).connect(loopback(port));
        member.stream->handshake("127.0.0.1", "/ws/chat?token=" + member.token);
    }
    // The reads are queued before the thread starts, since run() returns at once when m_io has no
    // work.
    for (std::size_t i = 0; i < count; ++i)
        read(i);
    m_thread = std::thread([this] { m_io.run(); });
}

LiveCrowd::~LiveCrowd() {
    // Pending reads would keep run() going, so it is stopped first; the join then ensures that no
    // handler is running when the members are destroyed.
    m_io.stop();
    m_thread.join();
}

void LiveCrowd::read(std::size_t i) {
    Member& member = m_members[i];
    member.stream->async_read(member.buffer, [this, i](beast::error_code error, std::size_t) {
        Member& member = m_members[i];
        if (error)
            return on_closed(i);
        // With exceptions off, malformed text gives a discarded value, which is_object() rejects,
        // so the frame is skipped.
        const auto frame =
            nlohmann::json::parse(beast::buffers_to_string(member.buffer.data()), nullptr, false);
        // async_read appends to the buffer, so the old frame must go or the next one would be
        // parsed joined to it.
        member.buffer.consume(member.buffer.size());
        if (frame.is_object() && frame.value("type", "") == "message") {
            std::scoped_lock lock(m_mutex);
            member.bodies.push_back(frame["data"].value("body", ""));
        }
        m_changed.notify_all();
        read(i);
    });
}

void LiveCrowd::on_closed(std::size_t i) {
    Member& member = m_members[i];
    // The close reason is read before reopen replaces the stream that holds it. A connection lost
    // without a close frame has no restart code and stays closed.
    const bool restart = member.stream->reason().code == websocket::close_code::service_restart;
    {
        std::scoped_lock lock(m_mutex);
        member.restarted = member.restarted || restart;
    }
    m_changed.notify_all();
    // A second restart close finds reopened set and is left alone.
    if (restart && m_fallback_port != 0 && !member.reopened)
        reopen(i);
}

void LiveCrowd::reopen(std::size_t i) {
    Member& member = m_members[i];
    // A new stream is needed because a closed WebSocket stream cannot simply shake hands again.
    member.stream = std::make_unique<Stream>(m_io);
    member.buffer.clear();
    // The handlers below copy this lambda because they run after reopen has returned. A failure
    // ends the attempt: no read is started and reopened stays false.
    auto failed = [this, i](const std::string& what, beast::error_code error) {
        std::scoped_lock lock(m_mutex);
        m_failures.push_back("connection " + std::to_string(i) + ": " + what + ": " +
                             error.message());
        m_changed.notify_all();
    };
    beast::get_lowest_layer(*member.stream)
        .async_connect(loopback(m_fallback_port), [this, i, failed](beast::error_code error) {
            if (error)
                return failed("connect", error);
            Member& member = m_members[i];
            member.stream->async_handshake("127.0.0.1", "/ws/chat?token=" + member.token,
                                           [this, i, failed](beast::error_code error) {
                                               if (error)
                                                   return failed("handshake", error);
                                               {
                                                   std::scoped_lock lock(m_mutex);
                                                   m_members[i].reopened = true;
                                               }
                                               m_changed.notify_all();
                                               read(i);
                                           });
        });
}

std::vector<std::string> LiveCrowd::bodies(std::size_t i) const {
    std::scoped_lock lock(m_mutex);
    return m_members[i].bodies;
}

std::size_t LiveCrowd::restarted() const {
    std::scoped_lock lock(m_mutex);
    return static_cast<std::size_t>(std::count_if(m_members.begin(), m_members.end(),
                                                  [](const Member& m) { return m.restarted; }));
}

std::size_t LiveCrowd::reopened() const {
    std::scoped_lock lock(m_mutex);
    return static_cast<std::size_t>(std::count_if(m_members.begin(), m_members.end(),
                                                  [](const Member& m) { return m.reopened; }));
}

std::vector<std::string> LiveCrowd::reopen_failures() const {
    std::scoped_lock lock(m_mutex);
    return m_failures;
}

bool LiveCrowd::wait_until(const std::function<bool()>& done, std::chrono::seconds limit) const {
    const auto end = std::chrono::steady_clock::now() + limit;
    // done() is called without the lock because the accessors it may use take m_mutex themselves,
    // and that mutex is not recursive.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        // Checked again now and then: a change between the check and the wait is not lost.
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::milliseconds(50));
    }
    return true;
}

} // namespace orvane::server::testing
