/*
 * Sends single HTTP requests over blocking loopback connections and turns the answers into Reply
 * objects. http_call builds a JSON request and throws if the exchange fails. The raw functions
 * send the given bytes unchanged and return an empty Reply instead, though a failed connect by
 * port still throws.
 */
#include "support/http_client.h"

#include "support/json_request.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

namespace orvane::server::testing {

namespace net = boost::asio;
using tcp = net::ip::tcp;

Reply http_call(unsigned short port, http::verb method, const std::string& target,
                const nlohmann::json& body, const http::fields& headers) {
    net::io_context io;
    boost::beast::tcp_stream stream(io);
    stream.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
    Request request = json_request(method, target, "", body);
    request.set(http::field::host, "127.0.0.1");
    // Set last, so a header from the caller replaces a default of the same name.
    for (const auto& field : headers)
        request.set(field.name_string(), field.value());
    http::write(stream, request);
    boost::beast::flat_buffer buffer;
    http::response_parser<http::string_body> parser;
    // Raises Beast's smaller default limit so that large downloads can be read whole.
    parser.body_limit(64 * 1024 * 1024);
    http::read(stream, buffer, parser);
    return reply_of(parser.release());
}

Reply raw_http_call(unsigned short port, const std::string& raw) {
    net::io_context io;
    tcp::socket socket(io);
    socket.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), port));
    return raw_http_call(socket, raw);
}

Reply raw_http_call(tcp::socket& socket, const std::string& raw) {
    boost::system::error_code error;
    net::write(socket, net::buffer(raw), error);
    boost::beast::flat_buffer buffer;
    http::response<http::string_body> response;
    // Runs even after a failed write, since a server may answer and close early; `error` then
    // tells only how the read went.
    http::read(socket, buffer, response, error);
    return error ? Reply{} : reply_of(response);
}

int raw_http_status(unsigned short port, const std::string& raw) {
    return raw_http_call(port, raw).status;
}

http::fields bearer(const std::string& token) {
    http::fields headers;
    headers.set(http::field::authorization, "Bearer " + token);
    return headers;
}

} // namespace orvane::server::testing
