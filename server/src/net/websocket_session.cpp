#include "net/websocket_session.h"

#include "http/limits.h"
#include "net/net_error.h"
#include "net/shared_state.h"

namespace orvane::server {

namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;

WebsocketSession::WebsocketSession(boost::asio::ip::tcp::socket&& socket, ServerContext context,
                                   LiveUser user, std::string token)
    : m_ws(std::move(socket)), m_context(context), m_user(std::move(user)),
      m_token(std::move(token)), m_expiry(m_ws.get_executor()) {}

WebsocketSession::~WebsocketSession() {
    if (m_joined)
        m_context.hub.leave(m_user.user_id, this);
}

void WebsocketSession::run(http::request<http::empty_body> request, beast::flat_buffer buffer) {
    m_buffer = std::move(buffer);
    m_ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    m_ws.read_message_max(limits::k_websocket_message_bytes);
    // Joined before the handshake, so whatever happens once the client sees the upgrade
    // reaches it.
    m_joined = m_context.hub.join(m_user.user_id, m_user.token_id, shared_from_this());
    m_ws.async_accept(request,
                      beast::bind_front_handler(&WebsocketSession::on_accept, shared_from_this()));
}

void WebsocketSession::on_accept(beast::error_code error) {
    if (error)
        return fail(error, "websocket accept");
    m_handshake_done = true;
    if (m_end_after_handshake)
        return on_end(*m_end_after_handshake);
    if (!m_joined)
        return close_with(websocket::close_code::try_again_later, "too many connections");
    // A sign-out between the check before the upgrade and joining found nothing to end;
    // checking again once joined closes that gap.
    if (!m_context.handler.live_user(m_token))
        return on_end(websocket::close_code::policy_error);
    m_accepted = true;
    m_expiry.expires_at(m_user.expires_at);
    m_expiry.async_wait([weak = weak_from_this()](beast::error_code timer_error) {
        if (auto self = weak.lock(); self && !timer_error)
            self->on_end(websocket::close_code::policy_error);
    });
    do_write();
    do_read();
}

void WebsocketSession::end(websocket::close_code code) {
    boost::asio::post(m_ws.get_executor(), beast::bind_front_handler(&WebsocketSession::on_end,
                                                                     shared_from_this(), code));
}

void WebsocketSession::on_end(websocket::close_code code) {
    if (!m_handshake_done) {
        m_end_after_handshake = code;
        return;
    }
    if (m_stopped)
        return;
    stop_sending();
    m_context.hub.leave(m_user.user_id, this);
    close_with(code, code == websocket::close_code::service_restart ? "service restart"
                                                                    : "session ended");
}

void WebsocketSession::close_with(websocket::close_code code, const char* reason) {
    m_ws.async_close(websocket::close_reason(code, reason),
                     [self = shared_from_this()](beast::error_code error) {
                         if (error)
                             fail(error, "websocket close");
                     });
}

void WebsocketSession::do_read() {
    m_ws.async_read(m_buffer,
                    beast::bind_front_handler(&WebsocketSession::on_read, shared_from_this()));
}

void WebsocketSession::on_read(beast::error_code error, std::size_t) {
    if (error) {
        m_expiry.cancel();
        return fail(error, "websocket read");
    }
    // The connection is receive-only: whatever a client sends is dropped.
    m_buffer.consume(m_buffer.size());
    do_read();
}

void WebsocketSession::send(std::shared_ptr<const std::string> frame) {
    boost::asio::post(m_ws.get_executor(),
                      beast::bind_front_handler(&WebsocketSession::on_send, shared_from_this(),
                                                std::move(frame)));
}

void WebsocketSession::on_send(std::shared_ptr<const std::string> frame) {
    if (m_stopped)
        return;
    if (m_queue.size() >= limits::k_websocket_queue_frames) {
        // The client does not keep up: drop it rather than hold its backlog.
        stop_sending();
        beast::get_lowest_layer(m_ws).close();
        return;
    }
    m_queue.push_back(std::move(frame));
    do_write();
}

void WebsocketSession::do_write() {
    if (!m_accepted || m_writing || m_stopped || m_queue.empty())
        return;
    m_writing = true;
    m_ws.text(true);
    m_ws.async_write(boost::asio::buffer(*m_queue.front()),
                     beast::bind_front_handler(&WebsocketSession::on_write, shared_from_this()));
}

void WebsocketSession::on_write(beast::error_code error, std::size_t) {
    m_writing = false;
    m_queue.pop_front();
    if (error)
        return fail(error, "websocket write");
    do_write();
}

void WebsocketSession::stop_sending() {
    m_stopped = true;
    m_expiry.cancel();
    // A frame being written stays until its write completes: the write still reads it.
    m_queue.erase(m_writing ? std::next(m_queue.begin()) : m_queue.begin(), m_queue.end());
}

} // namespace orvane::server
