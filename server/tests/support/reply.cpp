/*
 * Turns a response from a socket or from the router into the same Reply. A router response first
 * has its body drained through ReplyBody's writer, as a connection would do, and both then share
 * one helper that copies headers and parses JSON.
 */
#include "support/reply.h"

namespace orvane::server::testing {

namespace {

Reply reply_of(const http::response_header<>& head, std::string body) {
    Reply reply{static_cast<int>(head.result_int()), nullptr, std::move(body), {}};
    // set replaces a field of the same name, so a repeated header keeps its last value.
    for (const auto& field : head)
        reply.headers.set(field.name_string(), field.value());
    if (reply.content_type().starts_with("application/json"))
        reply.json = nlohmann::json::parse(reply.body);
    return reply;
}

} // namespace

Reply reply_of(const http::response<http::string_body>& response) {
    return reply_of(response.base(), response.body());
}

Reply reply_of(Response response) {
    return reply_of(response.base(), sent_body(response));
}

std::string sent_body(Response& response) {
    ReplyBody::writer writer(response.base(), response.body());
    boost::beast::error_code error;
    writer.init(error);
    std::string sent;
    while (!error) {
        auto piece = writer.get(error);
        if (!piece)
            break;
        sent.append(static_cast<const char*>(piece->first.data()), piece->first.size());
        // The flag beside the buffer tells whether more pieces follow.
        if (!piece->second)
            break;
    }
    if (error)
        throw boost::system::system_error(error);
    return sent;
}

} // namespace orvane::server::testing
