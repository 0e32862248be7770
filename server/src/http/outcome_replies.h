#pragma once

#include "http/replies.h"
#include "http/router.h"

#include <vector>

namespace orvane::server {

// `/api` replies built from a store's outcome: the value through `to_json`, or the refusal.
template <typename T, typename ToJson>
Response outcome_reply(const Outcome<T>& outcome, ToJson to_json,
                       http::status status = http::status::ok) {
    if (!outcome)
        return refusal_reply(outcome.error());
    return api_reply(to_json(*outcome), status);
}

// The rows reach `to_json` as rvalues, so it may move their texts into the JSON instead of
// copying them.
template <typename T, typename ToJson>
Response list_reply(Outcome<std::vector<T>> outcome, ToJson to_json) {
    if (!outcome)
        return refusal_reply(outcome.error());
    nlohmann::json list = nlohmann::json::array();
    for (T& row : *outcome)
        list.push_back(to_json(std::move(row)));
    return api_reply(std::move(list));
}

// Reads the JSON body with `read` (a refusal answers 400) and answers with `then(fields)`.
template <typename Read, typename Then>
Response with_body(const RouteRequest& route, Read read, Then then) {
    auto body = parse_json_object(route.request);
    if (!body)
        return refusal_reply(body.error());
    auto fields = read(*body);
    if (!fields)
        return refusal_reply(fields.error());
    return then(*fields);
}

} // namespace orvane::server
