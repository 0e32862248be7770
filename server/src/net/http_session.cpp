#include "net/http_session.h"

#include "http/cors.h"
#include "http/limits.h"
#include "http/replies.h"
#include "http/router.h"
#include "net/guarded.h"
#include "net/net_error.h"
#include "net/request_handler.h"
#include "net/websocket_handshake.h"
#include "net/websocket_session.h"

#include "core/work_pool.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/websocket/rfc6455.hpp>
#include <limits>

namespace orvane::server {

namespace beast = boost::beast;

namespace {

constexpr std::string_view k_live_path = "/ws/chat";
// Upload bodies are handed to the form reader in pieces of this size.
constexpr std::size_t k_upload_chunk_bytes = 64 * 1024;
// What is read at once of a kept-alive connection's next request while waiting for it.
constexpr std::size_t k_first_read_bytes = 4096;

constexpr const char* k_busy =
    "The service is busy preparing other files. Please try again in a minute.";

std::string_view path_of(std::string_view target) {
    return target.substr(0, target.find('?'));
}

// The live connection carries its token in the query: `/ws/chat?token=…`.
std::string token_of(std::string_view target) {
    const std::size_t question = target.find('?');
    if (question == std::string_view::npos)
        return {};
    const auto query = parse_query(target.substr(question + 1));
    const auto token = query.find("token");
    return token == query.end() ? std::string() : token->second;
}

// A request as the log names it: its method and path, never its query (a live connection's
// token travels there) or headers.
std::string described(const http::request_header<>& header) {
    return std::string(header.method_string()) + " " + std::string(path_of(header.target()));
}

} // namespace

HttpSession::HttpSession(boost::asio::ip::tcp::socket&& socket, ServerContext context,
                         ConnectionLimits::Slot slot)
    : m_stream(std::move(socket)), m_context(context), m_slot(std::move(slot)) {}

void HttpSession::run() {
    boost::asio::dispatch(
        m_stream.get_executor(),
        beast::bind_front_handler(&HttpSession::do_read_header, shared_from_this()));
}

void HttpSession::do_read_header() {
    m_header_parser.emplace();
    m_origin.clear();
    m_header_parser->header_limit(static_cast<std::uint32_t>(limits::k_header_bytes));
    // The route's limit is applied once the headers are known (see on_read_header).
    m_header_parser->body_limit(std::numeric_limits<std::uint64_t>::max());
    // A new connection must send its headers promptly. A kept-alive one may wait longer for
    // its next request, but once that begins its headers must follow as promptly: a client
    // that sends a little and then nothing does not hold a descriptor for long.
    if (m_answered && m_buffer.size() == 0)
        return wait_for_request();
    read_header();
}

void HttpSession::wait_for_request() {
    m_stream.expires_after(limits::k_idle_timeout);
    m_stream.async_read_some(
        m_buffer.prepare(k_first_read_bytes),
        [self = shared_from_this()](beast::error_code error, std::size_t bytes) {
            if (error)
                return fail(error, "read");
            self->m_buffer.commit(bytes);
            self->read_header();
        });
}

void HttpSession::read_header() {
    m_stream.expires_after(m_context.header_timeout);
    http::async_read_header(
        m_stream, m_buffer, *m_header_parser,
        beast::bind_front_handler(&HttpSession::on_read_header, shared_from_this()));
}

void HttpSession::on_read_header(beast::error_code error, std::size_t) {
    if (error == http::error::header_limit)
        return send(refusal_reply(http::status::request_header_fields_too_large,
                                  "The request headers are too large."),
                    true);
    if (error == http::error::end_of_stream)
        return do_close();
    if (error) {
        // A malformed request line or header gets a plain 400 before the connection closes.
        if (error.category() == make_error_code(http::error::bad_target).category() &&
            error != http::error::partial_message)
            return send(refusal_reply(http::status::bad_request, "Bad request."), true);
        return fail(error, "read header");
    }

    const auto& header = m_header_parser->get();
    const auto origin = header.find(http::field::origin);
    m_origin = origin == header.end() ? std::string() : std::string(origin->value());
    if (beast::websocket::is_upgrade(header) && path_of(header.target()) == k_live_path)
        return upgrade();

    // Only an HTTP/1.1 client may be told to go on; it hears so after the checks below.
    const bool wants_continue =
        header.version() == 11 && beast::iequals(header[http::field::expect], "100-continue");
    const Route* route = m_context.handler.find(header.method(), header.target());
    m_work = route ? route->work : Work::Light;
    const auto declared = m_header_parser->content_length();
    if (route && route->body_kind == BodyKind::Upload) {
        // Checked on the head alone: a caller without a session is refused before it is told
        // to go on and before a byte of its body is written anywhere.
        auto upload = guarded(described(header),
                              [&] { return m_context.handler.open_upload(*route, header); });
        if (!upload)
            return send(refusal_reply(upload.error()), true);
        m_upload = std::move(*upload);
        // The file's limit by the caller's role, and room for the form around it.
        const std::uint64_t limit = m_upload->max_bytes() + limits::k_upload_form_framing_bytes;
        if (declared && *declared > limit)
            return send(refusal_reply(http::status::payload_too_large,
                                      upload_over_limit_text(*declared, m_upload->max_bytes())),
                        true);
        m_upload_parser.emplace(std::move(*m_header_parser));
        m_header_parser.reset();
        // No body at all: there is nothing to wait for.
        if (m_upload_parser->is_done()) {
            m_upload.reset();
            return send(refusal_reply(http::status::bad_request, k_no_file_uploaded), true);
        }
        m_upload_parser->body_limit(limit);
        m_chunk.resize(k_upload_chunk_bytes);
        m_stream.expires_after(limits::k_upload_timeout);
        return wants_continue ? continue_then(&HttpSession::read_upload_chunk)
                              : read_upload_chunk();
    }

    const std::size_t limit =
        route ? m_context.handler.body_limit(*route, header) : limits::k_json_body_bytes;
    m_parser.emplace(std::move(*m_header_parser));
    m_header_parser.reset();
    if (declared && *declared > limit)
        return send(refusal_reply(http::status::payload_too_large, "The request is too large."),
                    true);
    m_parser->body_limit(limit);
    m_stream.expires_after(limits::k_request_timeout);
    return wants_continue ? continue_then(&HttpSession::read_body) : read_body();
}

void HttpSession::continue_then(void (HttpSession::*read)()) {
    static constexpr std::string_view k_continue = "HTTP/1.1 100 Continue\r\n\r\n";
    boost::asio::async_write(
        m_stream, boost::asio::buffer(k_continue),
        [self = shared_from_this(), read](beast::error_code error, std::size_t) {
            if (error)
                return fail(error, "write continue");
            ((*self).*read)();
        });
}

void HttpSession::read_body() {
    http::async_read(m_stream, m_buffer, *m_parser,
                     beast::bind_front_handler(&HttpSession::on_read_body, shared_from_this()));
}

void HttpSession::on_read_body(beast::error_code error, std::size_t) {
    if (error == http::error::body_limit)
        return send(refusal_reply(http::status::payload_too_large, "The request is too large."),
                    true);
    if (error == http::error::end_of_stream)
        return do_close();
    if (error)
        return fail(error, "read body");

    Request request = m_parser->release();
    m_parser.reset();
    if (request.method() == http::verb::options) {
        Response preflight = m_context.cors.preflight(m_origin, request.version());
        preflight.keep_alive(request.keep_alive());
        return send(std::move(preflight), false);
    }
    auto held = std::make_shared<Request>(std::move(request));
    answer(*held, [&handler = m_context.handler, held, peer = peer_address()] {
        return handler.handle(*held, peer);
    });
}

void HttpSession::read_upload_chunk() {
    auto& body = m_upload_parser->get().body();
    body.data = m_chunk.data();
    body.size = m_chunk.size();
    http::async_read_some(
        m_stream, m_buffer, *m_upload_parser,
        beast::bind_front_handler(&HttpSession::on_upload_chunk, shared_from_this()));
}

void HttpSession::on_upload_chunk(beast::error_code error, std::size_t) {
    // The chunk buffer is full; what it holds is handed on below.
    if (error == http::error::need_buffer)
        error = {};
    if (error == http::error::body_limit) {
        const std::uint64_t max_bytes = m_upload->max_bytes();
        m_upload.reset();
        return send(refusal_reply(http::status::payload_too_large,
                                  upload_over_limit_text(std::nullopt, max_bytes)),
                    true);
    }
    if (error == http::error::end_of_stream)
        return do_close();
    if (error)
        return fail(error, "read upload");

    const std::size_t received = m_chunk.size() - m_upload_parser->get().body().size;
    const auto fed = guarded(described(m_upload_parser->get()), [&] {
        m_upload->feed(std::string_view(m_chunk.data(), received));
        return Outcome<void>();
    });
    if (!fed) {
        m_upload.reset();
        return send(refusal_reply(internal_failure()), true);
    }
    // Refused at once, without waiting for the rest; the reader has removed its file.
    if (auto too_large = m_upload->too_large()) {
        m_upload.reset();
        return send(refusal_reply(*too_large), true);
    }
    if (!m_upload_parser->is_done())
        return read_upload_chunk();

    Request request(std::move(m_upload_parser->release().base()));
    m_upload_parser.reset();
    m_chunk = {};
    std::shared_ptr<UploadFormReader> reader = std::move(m_upload);
    auto held = std::make_shared<Request>(std::move(request));
    answer(*held, [&handler = m_context.handler, held, reader, peer = peer_address()] {
        ReceivedUpload upload = reader->finish();
        return handler.handle_upload(*held, peer, upload);
    });
}

std::string HttpSession::peer_address() {
    beast::error_code ignored;
    const auto remote = m_stream.socket().remote_endpoint(ignored);
    return ignored ? "" : remote.address().to_string();
}

void HttpSession::answer(const Request& request, std::function<Response()> handle) {
    std::string what = described(request);
    if (m_work == Work::Light)
        return send(guarded(what, handle), false);
    // The answer is sent from this connection's own strand; until then the service's threads
    // keep running, so a restart waits for it like for any other request in flight.
    auto self = shared_from_this();
    auto running =
        std::make_shared<boost::asio::executor_work_guard<beast::tcp_stream::executor_type>>(
            m_stream.get_executor());
    const bool queued = m_context.work.try_submit(
        [self, running, what = std::move(what), handle = std::move(handle)] {
            auto response = std::make_shared<Response>(guarded(what, handle));
            boost::asio::post(self->m_stream.get_executor(), [self, running, response] {
                self->send(std::move(*response), false);
                running->reset();
            });
        });
    if (queued)
        return;
    Response busy = refusal_reply(http::status::service_unavailable, k_busy);
    busy.version(request.version());
    busy.keep_alive(request.keep_alive());
    send(std::move(busy), false);
}

void HttpSession::upgrade() {
    auto request = m_header_parser->release();
    m_header_parser.reset();
    // A page of another site may not open a live connection, whatever token it holds.
    if (request.find(http::field::origin) != request.end() && !m_context.cors.allows(m_origin))
        return do_close();
    // Checked here, not left to the handshake, so the refusal is the service's own reply.
    if (auto refused = handshake_refusal(request))
        return send(std::move(*refused), true);
    // Refused before the handshake, so a client with a dead session never gets a socket.
    const std::string token = token_of(request.target());
    auto user = guarded(described(request), [&] { return m_context.handler.live_user(token); });
    if (!user)
        return send(refusal_reply(user.error()), true);
    m_stream.expires_never();
    std::make_shared<WebsocketSession>(m_stream.release_socket(), m_context.lanes.next(), m_context,
                                       std::move(*user), token, std::move(m_slot))
        ->run(std::move(request), std::move(m_buffer));
}

void HttpSession::send(Response response, bool close) {
    m_context.cors.decorate(m_origin, response);
    if (close)
        response.keep_alive(false);
    m_response = std::move(response);
    m_stream.expires_after(limits::k_request_timeout);
    const bool must_close = close || !m_response->keep_alive() || m_context.stopping;
    http::async_write(
        m_stream, *m_response,
        beast::bind_front_handler(&HttpSession::on_write, shared_from_this(), must_close));
}

void HttpSession::on_write(bool close, beast::error_code error, std::size_t) {
    m_response.reset();
    m_answered = true;
    if (error)
        return fail(error, "write");
    if (close)
        return do_close();
    do_read_header();
}

void HttpSession::do_close() {
    beast::error_code ignored;
    m_stream.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_send, ignored);
}

} // namespace orvane::server
