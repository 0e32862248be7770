/*
 * Assembles an HTTP/1.1 request in memory, leaving out the header or body that the caller gives as
 * empty or null.
 */
#include "support/json_request.h"

namespace orvane::server::testing {

Request json_request(http::verb method, const std::string& target, const std::string& token,
                     const nlohmann::json& body) {
    Request request(method, target, 11);
    if (!token.empty())
        request.set(http::field::authorization, "Bearer " + token);
    if (!body.is_null()) {
        request.set(http::field::content_type, "application/json");
        request.body() = body.dump();
    }
    // Comes last because it derives the length header from the finished body.
    request.prepare_payload();
    return request;
}

} // namespace orvane::server::testing
