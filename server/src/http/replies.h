#pragma once

#include "core/outcome.h"
#include "http/http_types.h"

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace orvane::server {

// `/api` success: `{"data": …}`, with `meta` when given (lists that page).
Response api_reply(nlohmann::json data, http::status status = http::status::ok);
Response api_reply(nlohmann::json data, nlohmann::json meta);

// A JSON reply whose text is already written (see JsonWriter).
Response json_text_reply(std::string text, http::status status = http::status::ok);

// `/auth` success: the object itself, no envelope.
Response auth_reply(const nlohmann::json& body, http::status status = http::status::ok);

// A refusal: `{"error": text}` with the refusal's status. The text is what a user reads.
Response refusal_reply(const Refusal& refusal);
Response refusal_reply(http::status status, std::string_view error);

// Raw bytes (downloads, stored files) with their content type.
Response bytes_reply(ReplyContent body, std::string_view content_type);

// The request's body as a JSON object; an empty body counts as `{}`. A body whose
// Content-Type is not application/json is refused with 415; anything but an object, a body
// that is not JSON, or one nested deeper than 64 levels, with 400.
Outcome<nlohmann::json> parse_json_object(const Request& request);

} // namespace orvane::server
