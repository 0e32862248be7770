#include "http/replies.h"

namespace orvane::server {

namespace {

constexpr int k_deepest_json = 64;

// `application/json`, in any case, with or without parameters such as a charset.
bool names_json(std::string_view content_type) {
    std::string_view media = content_type.substr(0, content_type.find(';'));
    while (!media.empty() && (media.front() == ' ' || media.front() == '\t'))
        media.remove_prefix(1);
    while (!media.empty() && (media.back() == ' ' || media.back() == '\t'))
        media.remove_suffix(1);
    return boost::beast::iequals(media, "application/json");
}

Response json_reply(const nlohmann::json& body, http::status status) {
    // Invalid UTF-8 from storage must not abort the reply.
    return json_text_reply(body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                           status);
}

} // namespace

Response json_text_reply(std::string text, http::status status) {
    Response response(status, 11);
    response.set(http::field::content_type, "application/json; charset=utf-8");
    response.set(http::field::cache_control, "no-store");
    response.body() = ReplyContent(std::move(text));
    response.prepare_payload();
    return response;
}

// The envelope takes its members by move: a brace-built object would copy the whole value,
// which for a long list costs as much as writing it out.
Response api_reply(nlohmann::json data, http::status status) {
    nlohmann::json envelope = nlohmann::json::object();
    envelope["data"] = std::move(data);
    return json_reply(envelope, status);
}

Response api_reply(nlohmann::json data, nlohmann::json meta) {
    nlohmann::json envelope = nlohmann::json::object();
    envelope["data"] = std::move(data);
    envelope["meta"] = std::move(meta);
    return json_reply(envelope, http::status::ok);
}

Response auth_reply(const nlohmann::json& body, http::status status) {
    return json_reply(body, status);
}

Response refusal_reply(const Refusal& refusal) {
    return json_reply(nlohmann::json{{"error", refusal.text}},
                      static_cast<http::status>(refusal.status));
}

Response refusal_reply(http::status status, std::string_view error) {
    return json_reply(nlohmann::json{{"error", error}}, status);
}

Response bytes_reply(ReplyContent body, std::string_view content_type) {
    Response response(http::status::ok, 11);
    response.set(http::field::content_type, content_type);
    response.set("X-Content-Type-Options", "nosniff");
    response.body() = std::move(body);
    response.prepare_payload();
    return response;
}

Outcome<nlohmann::json> parse_json_object(const Request& request) {
    const std::string& body = request.body();
    if (body.find_first_not_of(" \t\r\n") == std::string::npos)
        return nlohmann::json::object();
    // Only a JSON type is read as JSON. Browsers send other types (text/plain) across sites
    // without asking first; application/json makes them ask, and CORS then says no.
    if (!names_json(request[http::field::content_type]))
        return refuse(415, "Send the request body as JSON, with Content-Type application/json.");
    // Deep nesting is cut off while parsing: writing such a value back out would recurse once
    // per level.
    bool too_deep = false;
    const nlohmann::json::parser_callback_t limit_depth =
        [&too_deep](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
            if (depth > k_deepest_json)
                too_deep = true;
            return !too_deep;
        };
    nlohmann::json parsed = nlohmann::json::parse(body, limit_depth, false);
    if (too_deep || parsed.is_discarded() || !parsed.is_object())
        return refuse(400, "The request body must be a JSON object.");
    return parsed;
}

} // namespace orvane::server
