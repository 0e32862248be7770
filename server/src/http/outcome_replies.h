#pragma once

#include "http/json_writer.h"
#include "http/replies.h"
#include "http/router.h"

#include <type_traits>
#include <vector>

namespace orvane::server {

// `/api` replies built from an operation's outcome: the value through `to_json` (called with
// nothing for an operation that has no value), or the refusal.
template <typename T, typename ToJson>
Response outcome_reply(const Outcome<T>& outcome, ToJson to_json,
                       http::status status = http::status::ok) {
    if (!outcome)
        return refusal_reply(outcome.error());
    if constexpr (std::is_void_v<T>)
        return api_reply(to_json(), status);
    else
        return api_reply(to_json(*outcome), status);
}

// `/auth` replies the same way, the value's JSON being the whole body.
template <typename T, typename ToJson>
Response auth_outcome_reply(const Outcome<T>& outcome, ToJson to_json) {
    if (!outcome)
        return refusal_reply(outcome.error());
    if constexpr (std::is_void_v<T>)
        return auth_reply(to_json());
    else
        return auth_reply(to_json(*outcome));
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

// `/api` replies written straight as text by `write(json, value)`, with no value tree: for
// what is long (lists of many rows) and for single rows of the same kind, so both share one
// writer.
template <typename T, typename Write>
Response written_reply(const Outcome<T>& outcome, Write write,
                       http::status status = http::status::ok) {
    if (!outcome)
        return refusal_reply(outcome.error());
    JsonWriter json;
    json.begin_object();
    json.key("data");
    write(json, *outcome);
    json.end_object();
    return json_text_reply(json.take(), status);
}

// A row of a list is a few hundred bytes of text. Room for them all is reserved up front: a
// long text grown by doubling is copied again and again into fresh memory, while reserved
// room that is never written costs next to nothing, as its pages are never touched.
inline constexpr std::size_t k_list_row_bytes = 512;

template <typename T, typename WriteRow>
Response written_list_reply(const Outcome<std::vector<T>>& outcome, WriteRow write_row) {
    return written_reply(outcome, [&](JsonWriter& json, const std::vector<T>& rows) {
        json.reserve(rows.size() * k_list_row_bytes);
        json.begin_array();
        for (const T& row : rows)
            write_row(json, row);
        json.end_array();
    });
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
