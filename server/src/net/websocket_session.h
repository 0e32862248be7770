#pragma once

#include "http/http_types.h"
#include "net/connection_limits.h"
#include "net/live_lanes.h"
#include "net/request_handler.h"
#include "net/server_context.h"
#include "net/websocket_frames.h"

#include <array>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/system_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace orvane::server {

// One live connection of a user whose token was accepted before the handshake. It follows
// its token: it ends when the token expires or when the hub ends it (sign-out, lost chat).
// Everything it does runs on its lane. Frames come encoded and shared between connections;
// the ones waiting leave together in one write, and a client that lets the queue fill up
// is dropped. What the client sends is read only to answer pings and its close.
class WebsocketSession : public std::enable_shared_from_this<WebsocketSession> {
  public:
    using CloseCode = websocket_frames::CloseCode;

    // `socket` moves onto `lane`; `slot` is its place among the connections the service holds.
    WebsocketSession(boost::asio::ip::tcp::socket&& socket, const LiveLanes::Lane& lane,
                     ServerContext context, LiveUser user, std::string token,
                     ConnectionLimits::Slot slot);
    ~WebsocketSession();

    // `buffer` holds what was read after the upgrade request.
    void run(http::request<http::empty_body> request, boost::beast::flat_buffer buffer);

    const LiveLanes::Lane& lane() const { return m_lane; }

    // Queues one encoded frame; call it on the lane.
    void deliver(std::shared_ptr<const std::string> frame);

    // Closes the connection with `code` (the policy code when its sign-in no longer holds,
    // the restart code when the service stops); nothing queued or sent later goes out. Safe
    // from any thread.
    void end(CloseCode code = CloseCode::policy_error);

  private:
    void begin(const http::request<http::empty_body>& request, boost::beast::flat_buffer buffer);
    void on_accept(boost::beast::error_code error);
    void open();
    void on_end(CloseCode code);
    // Sends the close frame after what is being written, then waits a little for the
    // client's own close before ending the connection.
    void close_with(CloseCode code, std::string_view reason);
    void start_closing(std::string close_frame);
    void finish();
    void close_socket();

    void do_read();
    void on_read(boost::beast::error_code error, std::size_t bytes);
    void take_input(std::string_view bytes);
    void answer(const websocket_frames::ControlFrame& frame);

    // Queues a frame the client is owed (an event, a pong, the idle ping) and sends what it
    // can; a client already owed the most frames a connection may hold is dropped instead.
    void owe(std::shared_ptr<const std::string> frame);
    // Writes what the socket takes now and waits for room for the rest.
    void flush();
    void written(std::size_t bytes);
    // Forgets the frames not yet begun; a frame partly written stays so the stream stays whole.
    void drop_waiting();

    void watch_idle();

    boost::asio::ip::tcp::socket m_socket;
    const LiveLanes::Lane& m_lane;
    ServerContext m_context;
    ConnectionLimits::Slot m_slot;
    LiveUser m_user;
    std::string m_token;
    // Only for the handshake; the connection's frames are this class's own.
    std::optional<boost::beast::websocket::stream<boost::asio::ip::tcp::socket&>> m_handshake;
    std::string m_early_input;
    std::array<char, 4096> m_read_buffer{};
    websocket_frames::ClientReader m_reader;
    boost::asio::system_timer m_expiry;
    // The handshake's limit, then the idle watch, then the wait for the client's close.
    boost::asio::steady_timer m_timer;
    bool m_joined = false;
    bool m_handshake_done = false;
    // An end asked for during the handshake, carried out once it finishes.
    std::optional<CloseCode> m_end_after_handshake;
    // Frames wait in the queue until the handshake is done and the connection checked.
    bool m_writable = false;
    std::deque<std::shared_ptr<const std::string>> m_queue;
    // Bytes of the front frame already written.
    std::size_t m_front_written = 0;
    bool m_waiting_for_room = false;
    // Something arrived since the idle watch last looked; a ping has been sent unanswered.
    bool m_heard = false;
    bool m_pinged = false;
    // The close frame is queued: nothing more is sent.
    bool m_closing = false;
    bool m_client_closed = false;
    bool m_closed = false;
};

} // namespace orvane::server
