#pragma once

// A plain blocking client for tests that talk to a real server over loopback.

#include "http/http_types.h"
#include "support/reply.h"

#include <boost/asio/ip/tcp.hpp>
#include <nlohmann/json.hpp>
#include <string>

namespace orvane::server::testing {

// One request on a fresh connection. A JSON `body` is sent as application/json.
Reply http_call(unsigned short port, http::verb method, const std::string& target,
                const nlohmann::json& body = nullptr, const http::fields& headers = {});

// The header that carries `token`.
http::fields bearer(const std::string& token);

// Sends `raw` bytes as they are (the server may answer before they all count as a whole
// request) and gives the reply, or a status of 0 when the server closed the connection
// without one.
Reply raw_http_call(unsigned short port, const std::string& raw);
// The same on a socket connected already.
Reply raw_http_call(boost::asio::ip::tcp::socket& socket, const std::string& raw);
int raw_http_status(unsigned short port, const std::string& raw);

} // namespace orvane::server::testing
