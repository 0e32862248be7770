#include "support/reply.h"

namespace orvane::server::testing {

Reply reply_of(const Response& response) {
    Reply reply{static_cast<int>(response.result_int()), nullptr, response.body(), {}};
    for (const auto& field : response)
        reply.headers.set(field.name_string(), field.value());
    if (reply.content_type().starts_with("application/json"))
        reply.json = nlohmann::json::parse(response.body());
    return reply;
}

} // namespace orvane::server::testing
