#include "net/listener.h"

#include "net/http_session.h"
#include "net/net_error.h"

#include <boost/asio/strand.hpp>

namespace orvane::server {

namespace net = boost::asio;

Listener::Listener(net::io_context& io, ServerContext context)
    : m_io(io), m_acceptor(net::make_strand(io)), m_context(context) {}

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
    });
}

void Listener::do_accept() {
    m_acceptor.async_accept(
        net::make_strand(m_io),
        [self = shared_from_this()](boost::beast::error_code error, net::ip::tcp::socket socket) {
            self->on_accept(error, std::move(socket));
        });
}

void Listener::on_accept(boost::beast::error_code error, net::ip::tcp::socket socket) {
    if (error) {
        fail(error, "accept");
        if (error == net::error::operation_aborted)
            return;
    } else {
        // Replies and live frames are small and go out whole: waiting to fill a packet while an
        // earlier one is unacknowledged would only delay them.
        boost::beast::error_code ignored;
        socket.set_option(net::ip::tcp::no_delay(true), ignored);
        std::make_shared<HttpSession>(std::move(socket), m_context)->run();
    }
    do_accept();
}

} // namespace orvane::server
