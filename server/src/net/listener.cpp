#include "net/listener.h"

#include "core/log.h"
#include "net/http_session.h"

#include <algorithm>
#include <boost/asio/strand.hpp>

namespace orvane::server {

namespace net = boost::asio;

namespace {

constexpr std::chrono::milliseconds k_first_pause{50};
constexpr std::chrono::milliseconds k_longest_pause{1000};

} // namespace

Listener::Listener(net::io_context& io, ServerContext context, ConnectionLimits limits)
    : m_io(io), m_acceptor(net::make_strand(io)), m_context(context), m_limits(std::move(limits)),
      m_retry(m_acceptor.get_executor()), m_pause(k_first_pause) {}

boost::beast::error_code Listener::open(const net::ip::tcp::endpoint& endpoint,
                                        unsigned short& bound_port) {
    boost::beast::error_code error;
    m_acceptor.open(endpoint.protocol(), error);
    if (!error)
        m_acceptor.set_option(net::socket_base::reuse_address(true), error);
    if (!error)
        m_acceptor.bind(endpoint, error);
    if (!error)
        m_acceptor.listen(net::socket_base::max_listen_connections, error);
    if (!error)
        bound_port = m_acceptor.local_endpoint().port();
    return error;
}

void Listener::run() {
    do_accept();
}

void Listener::close() {
    net::post(m_acceptor.get_executor(), [self = shared_from_this()] {
        boost::beast::error_code ignored;
        self->m_acceptor.close(ignored);
        self->m_retry.cancel();
    });
}

void Listener::do_accept() {
    if (!m_acceptor.is_open())
        return;
    m_acceptor.async_accept(
        net::make_strand(m_io),
        [self = shared_from_this()](boost::beast::error_code error, net::ip::tcp::socket socket) {
            self->on_accept(error, std::move(socket));
        });
}

void Listener::on_accept(boost::beast::error_code error, net::ip::tcp::socket socket) {
    if (error == net::error::operation_aborted)
        return;
    if (error)
        return pause(error);
    m_failing = false;
    m_pause = k_first_pause;
    start_session(std::move(socket));
    do_accept();
}

void Listener::start_session(net::ip::tcp::socket socket) {
    boost::beast::error_code error;
    const auto remote = socket.remote_endpoint(error);
    if (error)
        return;
    auto slot = m_limits.admit(remote.address());
    // Over the limits: closed unanswered, which costs the service nothing more.
    if (!slot)
        return;
    // Replies and live frames are small and go out whole: waiting to fill a packet while an
    // earlier one is unacknowledged would only delay them.
    socket.set_option(net::ip::tcp::no_delay(true), error);
    std::make_shared<HttpSession>(std::move(socket), m_context, std::move(*slot))->run();
}

// Accepting fails while this process or the system has no descriptor left. Trying again at
// once would only spin and fill the log, so the loop waits, longer each time up to a second,
// and says so once until a connection is accepted again.
void Listener::pause(boost::beast::error_code error) {
    if (!m_failing)
        log_line("accept: " + error.message() + "; new connections wait until it passes");
    m_failing = true;
    m_retry.expires_after(m_pause);
    m_pause = std::min(m_pause * 2, k_longest_pause);
    m_retry.async_wait([self = shared_from_this()](boost::beast::error_code waited) {
        if (!waited)
            self->do_accept();
    });
}

} // namespace orvane::server
