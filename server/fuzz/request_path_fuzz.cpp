// Sends arbitrary bytes to the service over a real loopback connection, as a client would:
// through the HTTP parser, the router, the upload reader and the live connection's upgrade
// check and frames. Placeholders such as {{user}} become valid tokens of the demo people, so
// the signed-in routes are reached. Whatever is sent, the service must answer with
// well-formed replies below 500, JSON where JSON is said or refused, a target that is not a
// path never reaches a route, and a live connection sends only well-formed frames.
// {{signed:HEADER|PAYLOAD}} becomes a token of any claims that carries the service's
// signature, for what only a holder of the secret could send.
#include "core/work_pool.h"
#include "http/cors.h"
#include "http/limits.h"
#include "net/connection_limits.h"
#include "net/http_session.h"
#include "net/live_lanes.h"
#include "net/request_handler.h"
#include "net/server_context.h"
#include "support/demo_service.h"

#include <array>
#include <atomic>
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

using namespace orvane::server;
namespace asio = boost::asio;
using tcp = asio::ip::tcp;

namespace {

[[noreturn]] void fault(std::string_view what, std::string_view detail = {}) {
    std::fprintf(stderr, "request_path_fuzz: %.*s %.*s\n", static_cast<int>(what.size()),
                 what.data(), static_cast<int>(detail.size()), detail.data());
    std::abort();
}

// The service as the connection sees it, with one check only a request and its answer
// together can make.
class CheckedHandler final : public RequestHandler {
  public:
    explicit CheckedHandler(RequestHandler& inner) : m_inner(inner) {}

    const Route* find(http::verb method, std::string_view target) const override {
        return m_inner.find(method, target);
    }
    std::size_t body_limit(const Route& route, const http::fields& headers) const override {
        return m_inner.body_limit(route, headers);
    }
    Outcome<std::unique_ptr<UploadFormReader>>
    open_upload(const Route& route, const http::fields& headers) const override {
        return m_inner.open_upload(route, headers);
    }
    Response handle(const Request& request, std::string_view peer) const override {
        return checked(request, m_inner.handle(request, peer));
    }
    Response handle_upload(const Request& request, std::string_view peer,
                           ReceivedUpload& upload) const override {
        return checked(request, m_inner.handle_upload(request, peer, upload));
    }
    Outcome<LiveUser> live_user(std::string_view token) const override {
        return m_inner.live_user(token);
    }

  private:
    static Response checked(const Request& request, Response response) {
        if (!request.target().starts_with('/') && response.result_int() < 300)
            fault("a target that is not a path was answered", request.target());
        return response;
    }

    RequestHandler& m_inner;
};

struct Harness {
    Harness() : service(fuzzing::DemoService::instance()), checked(service.app()) {
        acceptor.open(tcp::v4());
        acceptor.set_option(tcp::acceptor::reuse_address(true));
        acceptor.bind({asio::ip::address_v4::loopback(), 0});
        acceptor.listen();
        const auto people = {std::pair{"{{admin}}", "avery@orvane.test"},
                             std::pair{"{{user}}", "priya@orvane.test"},
                             std::pair{"{{trainee}}", "theo@orvane.test"}};
        for (const auto& [placeholder, email] : people)
            tokens.emplace_back(placeholder, email);
        ids = {{"{{user_id}}", service.id_of("priya@orvane.test")},
               {"{{peer_id}}", service.id_of("leo@orvane.test")}};
    }

    static Harness& instance() {
        static Harness harness;
        return harness;
    }

    // The input with its placeholders replaced; tokens are issued afresh for each input.
    std::string substituted(std::string_view input) const {
        std::string text(input);
        const auto replace_all = [&](std::string_view placeholder, const std::string& value) {
            for (std::size_t at = text.find(placeholder); at != std::string::npos;
                 at = text.find(placeholder, at + value.size()))
                text.replace(at, placeholder.size(), value);
        };
        for (const auto& [placeholder, email] : tokens)
            if (text.find(placeholder) != std::string::npos)
                replace_all(placeholder, service.token_for(email));
        for (const auto& [placeholder, id] : ids)
            replace_all(placeholder, id);
        // {{signed:HEADER|PAYLOAD}}: a token of any claims, with the service's signature.
        static constexpr std::string_view k_signed = "{{signed:";
        for (std::size_t at = text.find(k_signed); at != std::string::npos;
             at = text.find(k_signed, at)) {
            std::size_t end = text.find("}}", at + k_signed.size());
            if (end == std::string::npos)
                break;
            // The payload's own closing brace may come first: the last pair of a run closes.
            while (end + 2 < text.size() && text[end + 2] == '}')
                ++end;
            const std::string_view claims =
                std::string_view(text).substr(at + k_signed.size(), end - at - k_signed.size());
            const std::size_t bar = claims.find('|');
            const std::string token =
                bar == std::string_view::npos
                    ? service.signed_token(claims, "")
                    : service.signed_token(claims.substr(0, bar), claims.substr(bar + 1));
            text.replace(at, end + 2 - at, token);
            at += token.size();
        }
        return text;
    }

    // Each connection comes from its own loopback address, so the per-client limits of one
    // input do not refuse the next.
    asio::ip::address_v4 next_peer() {
        const std::uint32_t host = 1 + peers++ % 0xfffffd;
        return asio::ip::address_v4((127U << 24) | host);
    }

    fuzzing::DemoService& service;
    CheckedHandler checked;
    asio::io_context io;
    LiveLanes lanes{io, 1};
    CorsPolicy cors{ServerOptions().allowed_origins};
    WorkPool work{1, 8};
    std::atomic<bool> stopping = false;
    ServerContext context{checked,  service.hub(),           lanes, cors, work,
                          stopping, limits::k_header_timeout};
    // Every input's connection comes from an address of its own, so none is ever refused.
    ConnectionLimits connections{1, std::numeric_limits<std::size_t>::max()};
    tcp::acceptor acceptor{io};
    std::vector<std::pair<std::string, std::string>> tokens;
    std::vector<std::pair<std::string, std::string>> ids;
    std::uint32_t peers = 0;
};

// What the service sent on a live connection after the upgrade: frames from the service are
// never masked, control frames are whole and short, and a close carries no payload or a code.
void check_frames(std::string_view bytes) {
    while (!bytes.empty()) {
        if (bytes.size() < 2)
            fault("a cut frame");
        const auto first = static_cast<unsigned char>(bytes[0]);
        const auto second = static_cast<unsigned char>(bytes[1]);
        if (second & 0x80)
            fault("a masked frame from the service");
        std::size_t header = 2;
        std::uint64_t length = second & 0x7f;
        if (length >= 126) {
            const std::size_t extra = length == 126 ? 2 : 8;
            if (bytes.size() < 2 + extra)
                fault("a cut frame length");
            length = 0;
            for (std::size_t i = 0; i < extra; ++i)
                length = (length << 8) | static_cast<unsigned char>(bytes[2 + i]);
            header += extra;
        }
        if (bytes.size() - header < length)
            fault("a cut frame payload");
        const unsigned opcode = first & 0x0f;
        if (opcode >= 8 && (length > 125 || !(first & 0x80)))
            fault("an oversized or fragmented control frame");
        if (opcode == 8 && length == 1)
            fault("a close frame with a one-byte payload");
        bytes.remove_prefix(header + length);
    }
}

bool names_json(std::string_view content_type) {
    return content_type.substr(0, content_type.find(';')) == "application/json";
}

// Every reply is well-formed, below 500, and JSON when it says so or refuses.
void check_replies(std::string_view bytes) {
    while (!bytes.empty()) {
        http::response_parser<http::string_body> parser;
        parser.eager(true);
        parser.body_limit(std::numeric_limits<std::uint64_t>::max());
        boost::beast::error_code error;
        const std::size_t used = parser.put(asio::buffer(bytes.data(), bytes.size()), error);
        if (error || !parser.is_done())
            fault("an unreadable reply:", error.message());
        bytes.remove_prefix(used);
        const auto& reply = parser.get();
        const unsigned status = reply.result_int();
        if (status >= 500)
            fault("a reply with status", std::to_string(status) + " " + reply.body());
        if ((names_json(reply[http::field::content_type]) || status >= 400) &&
            !nlohmann::json::accept(reply.body()))
            fault("a reply that is not JSON:", reply.body());
        if (status == 101)
            return check_frames(bytes);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Harness& harness = Harness::instance();
    const std::string sent =
        harness.substituted(std::string_view(reinterpret_cast<const char*>(data), size));

    tcp::socket client(harness.io);
    client.open(tcp::v4());
    client.bind({harness.next_peer(), 0});
    client.connect(harness.acceptor.local_endpoint());
    tcp::socket server = harness.acceptor.accept();
    // No lingering state per input: the client's close resets the connection.
    client.set_option(asio::socket_base::linger(true, 0));

    std::string received;
    asio::async_write(client, asio::buffer(sent),
                      [&](boost::system::error_code error, std::size_t) {
                          if (!error)
                              client.shutdown(tcp::socket::shutdown_send, error);
                      });
    asio::async_read(client, asio::dynamic_buffer(received),
                     [](boost::system::error_code, std::size_t) {});
    const auto peer = server.remote_endpoint().address();
    std::make_shared<HttpSession>(std::move(server), harness.context,
                                  *harness.connections.admit(peer))
        ->run();
    harness.io.run();
    harness.io.restart();
    check_replies(received);
    return 0;
}
