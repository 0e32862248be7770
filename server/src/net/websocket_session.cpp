#include "net/websocket_session.h"

#include "app/app.h"
#include "http/cors.h"
#include "http/limits.h"
#include "http/router.h"
#include "net/net_error.h"
#include "net/shared_state.h"

namespace orvane::server {

namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;

WebsocketSession::WebsocketSession(boost::asio::ip::tcp::socket&& socket, ServerContext context)
    : m_ws(std::move(socket)), m_context(context) {}

WebsocketSession::~WebsocketSession() {
    if (!m_user_id.empty())
        m_context.hub.leave(m_user_id, this);
}

void WebsocketSession::run(http::request<http::empty_body> request, beast::flat_buffer buffer) {
    m_buffer = std::move(buffer);
    const auto origin = request.find(http::field::origin);
    if (origin != request.end() && !m_context.cors.allows(origin->value())) {
        // A page of another site may not open a live connection, whatever token it holds.
        beast::get_lowest_layer(m_ws).close();
        return;
    }
    const std::string_view target = request.target();
    const std::size_t question = target.find('?');
    const auto query = question == std::string_view::npos
                           ? std::map<std::string, std::string, std::less<>>()
                           : parse_query(target.substr(question + 1));
    const auto token = query.find("token");

    m_ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
    m_ws.read_message_max(limits::k_websocket_message_bytes);
    m_ws.async_accept(
        request, beast::bind_front_handler(&WebsocketSession::on_accept, shared_from_this(),
                                           token == query.end() ? std::string() : token->second));
}

void WebsocketSession::on_accept(std::string token, beast::error_code error) {
    if (error)
        return fail(error, "websocket accept");
    auto user = m_context.app.services().auth.user_for_token(token);
    if (!user)
        return close_with(websocket::close_code::policy_error, "unauthorized");
    if (!m_context.hub.join(user->id, shared_from_this()))
        return close_with(websocket::close_code::try_again_later, "too many connections");
    m_user_id = user->id;
    do_read();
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
    if (error)
        return fail(error, "websocket read");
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
    if (m_dropped)
        return;
    if (m_queue.size() >= limits::k_websocket_queue_frames) {
        // The client does not keep up: drop it rather than hold its backlog.
        m_dropped = true;
        m_queue.clear();
        beast::get_lowest_layer(m_ws).close();
        return;
    }
    m_queue.push_back(std::move(frame));
    if (m_queue.size() > 1)
        return;
    m_ws.text(true);
    m_ws.async_write(boost::asio::buffer(*m_queue.front()),
                     beast::bind_front_handler(&WebsocketSession::on_write, shared_from_this()));
}

void WebsocketSession::on_write(beast::error_code error, std::size_t) {
    if (error)
        return fail(error, "websocket write");
    if (m_queue.empty())
        return;
    m_queue.pop_front();
    if (m_queue.empty())
        return;
    m_ws.async_write(boost::asio::buffer(*m_queue.front()),
                     beast::bind_front_handler(&WebsocketSession::on_write, shared_from_this()));
}

} // namespace orvane::server
