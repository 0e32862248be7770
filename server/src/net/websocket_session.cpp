/*
 * Runs one live connection on a plain TCP socket, using Beast's stream for the handshake alone.
 * Control goes from `run` through `begin` and `on_accept` to `open`, which lets queued frames out.
 * Input flows from `on_read` through `take_input` to `answer`; output passes through `owe` into
 * `m_queue`, and `flush` writes it. An orderly end goes through `start_closing` and `finish`, an
 * abrupt one straight to `close_socket`. These steps share their flags and one timer without a
 * lock, so they must all run on the lane.
 */
#include "net/websocket_session.h"

#include "common/unique_fd.h"
#include "http/limits.h"
#include "net/guarded.h"
#include "net/net_error.h"
#include "net/shared_state.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core/bind_handler.hpp>
#include <boost/beast/core/buffers_to_string.hpp>
#include <unistd.h>

namespace orvane::server {

namespace beast = boost::beast;
namespace net = boost::asio;
using websocket_frames::Opcode;

namespace {

// Frames gathered into one write.
constexpr std::size_t k_frames_per_write = 64;

// A connection that failed meanwhile stays unopened, and its handshake fails at once.
net::ip::tcp::socket onto(const LiveLanes::Lane& lane, net::ip::tcp::socket&& socket) {
    // A socket stays bound to the executor it was made with, so changing lanes means releasing its
    // descriptor and assigning it to a new socket. The protocol is read first, while the old
    // socket still has the descriptor.
    net::ip::tcp::socket moved(lane);
    beast::error_code error;
    const auto protocol = socket.local_endpoint(error).protocol();
    if (error)
        return moved;
    common::UniqueFd handle(socket.release(error));
    if (error)
        return moved;
    moved.assign(protocol, handle.get(), error);
    // After a successful assign the new socket owns the descriptor, so `handle` must give it up.
    if (!error)
        handle.release();
    return moved;
}

} // namespace

WebsocketSession::WebsocketSession(net::ip::tcp::socket&& socket, const LiveLanes::Lane& lane,
                                   ServerContext context, LiveUser user, std::string token,
                                   ConnectionLimits::Slot slot)
    : m_socket(onto(lane, std::move(socket))), m_lane(lane), m_context(context),
      m_slot(std::move(slot)), m_user(std::move(user)), m_token(std::move(token)),
      m_reader(limits::k_websocket_message_bytes), m_expiry(lane), m_timer(lane) {}

// `leave` takes a raw pointer because no shared pointer to the session can be had any more at this
// point.
WebsocketSession::~WebsocketSession() {
    if (m_joined)
        m_context.hub.leave(m_user.user_id, this);
}

// The session must already be owned by a `shared_ptr`, or `shared_from_this` throws; this is also
// why joining the hub cannot happen in the constructor.
void WebsocketSession::run(http::request<http::empty_body> request, beast::flat_buffer buffer) {
    net::dispatch(m_lane, [self = shared_from_this(), request = std::move(request),
                           buffer = std::move(buffer)]() mutable {
        self->begin(request, std::move(buffer));
    });
}

void WebsocketSession::begin(const http::request<http::empty_body>& request,
                             beast::flat_buffer buffer) {
    // A client may send its first frames right behind the request. Those bytes have already left
    // the socket, so later reads would not return them.
    m_early_input = beast::buffers_to_string(buffer.data());
    // Joined before the handshake, so whatever happens once the client sees the upgrade
    // reaches it.
    m_joined = m_context.hub.join(m_user.user_id, m_user.token_id, shared_from_this());
    m_timer.expires_after(limits::k_websocket_handshake_timeout);
    // The timers hold weak pointers, so a pending wait does not keep a finished session alive.
    m_timer.async_wait([weak = weak_from_this()](beast::error_code error) {
        if (auto self = weak.lock(); self && !error)
            self->close_socket();
    });
    m_handshake.emplace(m_socket);
    m_handshake->async_accept(
        request, beast::bind_front_handler(&WebsocketSession::on_accept, shared_from_this()));
}

void WebsocketSession::on_accept(beast::error_code error) {
    m_handshake.reset();
    m_timer.cancel();
    if (error) {
        fail(error, "websocket accept");
        return close_socket();
    }
    m_handshake_done = true;
    // `flush` writes directly on the lane; without this mode a full socket would block it instead
    // of returning `would_block`.
    m_socket.non_blocking(true, error);
    if (error) {
        fail(error, "websocket accept");
        return close_socket();
    }
    // Reading starts before the early input is handled, so that a close begun by that input can
    // still see the client's answer. `on_read` cannot run until this function returns, so the
    // early bytes keep their place in front.
    do_read();
    take_input(m_early_input);
    if (m_end_after_handshake)
        return on_end(*m_end_after_handshake);
    if (!m_joined)
        return close_with(CloseCode::try_again_later, "too many connections");
    // A sign-out between the check before the upgrade and joining found nothing to end;
    // checking again once joined closes that gap.
    if (!guarded("checking a live connection",
                 [&] { return m_context.handler.live_user(m_token); }))
        return on_end(CloseCode::policy_error);
    open();
}

void WebsocketSession::open() {
    // Early input may already have started a close. Going on would put the idle watch on `m_timer`
    // in place of the wait for the client's close.
    if (m_closing)
        return;
    m_expiry.expires_at(m_user.expires_at);
    m_expiry.async_wait([weak = weak_from_this()](beast::error_code error) {
        if (auto self = weak.lock(); self && !error)
            self->on_end(CloseCode::policy_error);
    });
    watch_idle();
    // Events delivered since joining, and pongs to early pings, have been waiting in the queue and
    // go out now.
    m_writable = true;
    flush();
}

void WebsocketSession::end(CloseCode code) {
    net::post(m_lane,
              beast::bind_front_handler(&WebsocketSession::on_end, shared_from_this(), code));
}

void WebsocketSession::on_end(CloseCode code) {
    // No frame may be sent before the handshake reply, so the code is kept for `on_accept`; a
    // later call replaces an earlier code.
    if (!m_handshake_done) {
        m_end_after_handshake = code;
        return;
    }
    close_with(code, code == CloseCode::service_restart ? "service restart" : "session ended");
}

void WebsocketSession::close_with(CloseCode code, std::string_view reason) {
    start_closing(websocket_frames::encode_close(code, reason));
}

void WebsocketSession::start_closing(std::string close_frame) {
    // The first close wins, and its code is the one the client gets.
    if (m_closing || m_closed)
        return;
    m_closing = true;
    m_expiry.cancel();
    // `m_joined` is never cleared, so `leave` can run again from `close_socket` and the destructor
    // and has to accept a session that is no longer listed.
    if (m_joined)
        m_context.hub.leave(m_user.user_id, this);
    drop_waiting();
    m_queue.push_back(std::make_shared<const std::string>(std::move(close_frame)));
    // A close can come before `open` has run, and `flush` would then hold the close frame back.
    m_writable = true;
    // Setting a new time cancels the idle wait, whose handler then sees an error and stops.
    m_timer.expires_after(limits::k_websocket_close_wait);
    m_timer.async_wait([weak = weak_from_this()](beast::error_code error) {
        if (auto self = weak.lock(); self && !error)
            self->close_socket();
    });
    flush();
}

// Both closes are exchanged: the service ends its side first and reads what is left until
// the client ends its own, so nothing unread turns the socket's close into a reset.
void WebsocketSession::finish() {
    beast::error_code ignored;
    // Reading goes on after this. The client's end reaches `on_read` as an error, which closes the
    // socket; if it does not come, `m_timer` does so.
    m_socket.shutdown(net::socket_base::shutdown_send, ignored);
}

void WebsocketSession::close_socket() {
    // Closing makes pending operations finish with an error, and their handlers may call this
    // again.
    if (m_closed)
        return;
    m_closed = true;
    m_expiry.cancel();
    m_timer.cancel();
    m_queue.clear();
    beast::error_code ignored;
    m_socket.close(ignored);
    if (m_joined)
        m_context.hub.leave(m_user.user_id, this);
}

// The pending read owns a shared pointer and so keeps the session alive, while the hub and the
// timers hold weak ones. `m_read_buffer` serves one read at a time.
void WebsocketSession::do_read() {
    m_socket.async_read_some(
        net::buffer(m_read_buffer),
        beast::bind_front_handler(&WebsocketSession::on_read, shared_from_this()));
}

void WebsocketSession::on_read(beast::error_code error, std::size_t bytes) {
    if (m_closed)
        return;
    if (error) {
        fail(error, "websocket read");
        return close_socket();
    }
    take_input({m_read_buffer.data(), bytes});
    if (!m_closed)
        do_read();
}

void WebsocketSession::take_input(std::string_view bytes) {
    if (bytes.empty() || m_client_closed)
        return;
    // Any bytes count as a sign of life, a pong or part of a frame included, so pongs need no
    // handling of their own.
    m_heard = true;
    auto frames = m_reader.read(bytes);
    if (!frames) {
        // Nothing more is read from a broken stream; the close is the answer.
        m_client_closed = true;
        return close_with(frames.error().code, frames.error().reason);
    }
    for (const auto& frame : *frames)
        answer(frame);
}

void WebsocketSession::answer(const websocket_frames::ControlFrame& frame) {
    // Frames that follow the client's close in the same batch are ignored.
    if (m_client_closed)
        return;
    switch (frame.opcode) {
    case Opcode::ping:
        if (!m_closing)
            owe(std::make_shared<const std::string>(
                websocket_frames::encode(Opcode::pong, frame.payload)));
        return;
    case Opcode::close:
        m_client_closed = true;
        // A payload of 0x03 0xE8 and a reason is answered with those two bytes; an empty one gets
        // an empty close.
        if (!m_closing)
            // The client's code echoed back, as its close is answered.
            return start_closing(websocket_frames::encode(
                Opcode::close, std::string_view(frame.payload).substr(0, 2)));
        // An empty queue means our close frame is already written. Otherwise `flush` calls
        // `finish` once the queue drains.
        if (m_queue.empty())
            finish();
        return;
    default:
        return;
    }
}

void WebsocketSession::deliver(std::shared_ptr<const std::string> frame) {
    // An event can still arrive after leaving the hub, because publishing works from a copy of the
    // connection list.
    if (m_closing || m_closed)
        return;
    owe(std::move(frame));
}

void WebsocketSession::owe(std::shared_ptr<const std::string> frame) {
    // The client does not keep up, or asks for answers it does not read: drop it rather
    // than hold its backlog.
    if (m_queue.size() >= limits::k_websocket_queue_frames)
        return close_socket();
    m_queue.push_back(std::move(frame));
    flush();
}

void WebsocketSession::flush() {
    if (!m_writable || m_waiting_for_room || m_closed)
        return;
    std::array<net::const_buffer, k_frames_per_write> buffers;
    while (!m_queue.empty()) {
        std::size_t count = 0;
        for (const auto& frame : m_queue) {
            if (count == buffers.size())
                break;
            buffers[count] = net::buffer(*frame);
            // Only the front frame can be partly written, so only its buffer skips the bytes
            // already sent.
            if (count == 0)
                buffers[count] += m_front_written;
            ++count;
        }
        beast::error_code error;
        const std::size_t bytes = m_socket.write_some(std::span(buffers.data(), count), error);
        if (error == net::error::would_block)
            break;
        if (error) {
            fail(error, "websocket write");
            return close_socket();
        }
        written(bytes);
    }
    if (m_queue.empty()) {
        if (m_closing && m_client_closed)
            finish();
        return;
    }
    // While this is set `flush` returns at once, so there is a single wait at a time and frames
    // queued meanwhile leave together.
    m_waiting_for_room = true;
    m_socket.async_wait(net::socket_base::wait_write,
                        [self = shared_from_this()](beast::error_code error) {
                            self->m_waiting_for_room = false;
                            if (error)
                                return self->close_socket();
                            self->flush();
                        });
}

// With frames of 10 and 20 bytes and 4 already written of the first, 16 more finish the first with
// 6 and leave 10 written of the second.
void WebsocketSession::written(std::size_t bytes) {
    while (bytes > 0) {
        const std::size_t left = m_queue.front()->size() - m_front_written;
        if (bytes < left) {
            m_front_written += bytes;
            return;
        }
        bytes -= left;
        m_front_written = 0;
        m_queue.pop_front();
    }
}

void WebsocketSession::drop_waiting() {
    // `m_front_written` is above zero only while a front frame exists, so `std::next` is never
    // applied to an empty queue.
    m_queue.erase(m_front_written > 0 ? std::next(m_queue.begin()) : m_queue.begin(),
                  m_queue.end());
}

// A client that has sent nothing for half the idle limit is pinged; one that stays silent
// for the other half too is gone.
void WebsocketSession::watch_idle() {
    m_timer.expires_after(limits::k_websocket_idle_timeout / 2);
    m_timer.async_wait([weak = weak_from_this()](beast::error_code error) {
        auto self = weak.lock();
        // The flags are tested as well as the error, since this handler may already be queued when
        // a close sets the timer anew.
        if (!self || error || self->m_closing || self->m_closed)
            return;
        // Looks come every half limit. A client last heard just before a look is pinged half a
        // limit later and closed after a full one; heard just after a look, it lasts up to one and
        // a half.
        if (self->m_heard) {
            self->m_heard = false;
            self->m_pinged = false;
        } else if (!self->m_pinged) {
            self->m_pinged = true;
            self->owe(
                std::make_shared<const std::string>(websocket_frames::encode(Opcode::ping, "")));
        } else {
            return self->close_socket();
        }
        self->watch_idle();
    });
}

} // namespace orvane::server
