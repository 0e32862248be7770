#pragma once

#include "http/http_types.h"
#include "http/upload_form.h"
#include "net/connection_limits.h"
#include "net/server_context.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvane::server {

// One HTTP/1.1 connection: reads the headers, picks the body limit of the route, reads the
// body under that limit (an upload's straight into its form reader, never whole in memory),
// answers through the router, and hands a `/ws/chat` upgrade over to a WebsocketSession.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
  public:
    // `slot` is the connection's place among those the service holds.
    HttpSession(boost::asio::ip::tcp::socket&& socket, ServerContext context,
                ConnectionLimits::Slot slot);
    void run();

  private:
    void do_read_header();
    // Waits for the first bytes of a kept-alive connection's next request.
    void wait_for_request();
    void read_header();
    void on_read_header(boost::beast::error_code error, std::size_t bytes);
    // Answers `Expect: 100-continue` once the body is known to be welcome, then reads it.
    void continue_then(void (HttpSession::*read)());
    void read_body();
    void on_read_body(boost::beast::error_code error, std::size_t bytes);
    // Upload bodies: read a chunk at a time and handed to the form reader as they come.
    void read_upload_chunk();
    void on_upload_chunk(boost::beast::error_code error, std::size_t bytes);
    // Answers `request` with what `handle` makes: here, or for a heavy route from the work
    // pool (503 when its queue is full).
    void answer(const Request& request, std::function<Response()> handle);
    std::string peer_address();
    void upgrade();
    // Sends `response` with CORS headers; closes afterwards when `close` or not keep-alive.
    void send(Response response, bool close);
    void on_write(bool close, boost::beast::error_code error, std::size_t bytes);
    void do_close();

    boost::beast::tcp_stream m_stream;
    boost::beast::flat_buffer m_buffer;
    ServerContext m_context;
    ConnectionLimits::Slot m_slot;
    // A request has been answered on this connection: it is kept alive.
    bool m_answered = false;
    std::optional<http::request_parser<http::empty_body>> m_header_parser;
    std::optional<http::request_parser<http::string_body>> m_parser;
    std::optional<http::request_parser<http::buffer_body>> m_upload_parser;
    std::unique_ptr<UploadFormReader> m_upload;
    // Room for a piece of an upload's body, held only while an upload is read.
    std::vector<char> m_chunk;
    std::optional<Response> m_response;
    // Where the route of the request being read runs.
    Work m_work = Work::Light;
    // The Origin of the request being answered, for the CORS headers of its reply.
    std::string m_origin;
};

} // namespace orvane::server
