#include "net/net_error.h"

#include "core/log.h"

#include <boost/asio/error.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/websocket/error.hpp>
#include <string>

namespace orvane::server {

void fail(boost::beast::error_code error, std::string_view what) {
    namespace asio_error = boost::asio::error;
    if (error == asio_error::operation_aborted || error == asio_error::eof ||
        error == asio_error::connection_reset || error == asio_error::broken_pipe ||
        error == asio_error::not_connected || error == boost::beast::error::timeout ||
        error == boost::beast::websocket::error::closed ||
        error == boost::beast::http::error::end_of_stream ||
        error == boost::beast::http::error::partial_message)
        return;
    log_line(std::string(what) + ": " + error.message());
}

} // namespace orvane::server
