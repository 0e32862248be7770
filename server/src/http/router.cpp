/*
 * Routes are kept in the order they were added and compared segment by segment with the path of a
 * request target. One private match serves both the lookup made before a body is read and the
 * later run of the handler. The run hands the handler the matched path segments and the decoded
 * query, or builds the 404 or 405 itself, then fits the reply to the request's version and
 * keep-alive.
 */
#include "http/router.h"

#include "http/replies.h"

#include "common/percent_decode.h"

#include <algorithm>

namespace orvane::server {

namespace {

// Skips the leading slash, so `/a/b` gives `a`, `b`, while `/a/` gives `a` and an empty segment
// and so differs from `/a`. The views point into `path`, which must outlive them.
std::vector<std::string_view> split_path(std::string_view path) {
    std::vector<std::string_view> segments;
    std::size_t start = 1;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        segments.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return segments;
}

bool is_parameter(std::string_view segment) {
    return segment.size() > 2 && segment.front() == '{' && segment.back() == '}';
}

// A query's "+" is a space; an escaped "%2B" is the plus sign.
std::string query_decode(std::string_view text) {
    std::string spaced(text);
    // Must come before the percent-decoding: afterwards, a plus sign that came from `%2B` would
    // become a space too.
    std::replace(spaced.begin(), spaced.end(), '+', ' ');
    return common::percent_decode(spaced);
}

} // namespace

std::string_view RouteRequest::param(std::string_view name) const {
    const auto found = params.find(name);
    return found == params.end() ? std::string_view() : std::string_view(found->second);
}

std::optional<std::string_view> RouteRequest::query_value(std::string_view name) const {
    const auto found = query.find(name);
    if (found == query.end())
        return std::nullopt;
    return std::string_view(found->second);
}

std::map<std::string, std::string, std::less<>> parse_query(std::string_view query) {
    std::map<std::string, std::string, std::less<>> values;
    std::size_t start = 0;
    while (start < query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string_view::npos)
            end = query.size();
        const std::string_view pair = query.substr(start, end - start);
        start = end + 1;
        if (pair.empty())
            continue;
        // The pair is split before decoding, so an escaped `=` or `&` stays part of its text. Only
        // the first `=` separates: `a=1=2` gives `a` the value `1=2`, and a bare `a` gets an empty
        // value.
        const std::size_t equals = pair.find('=');
        const std::string name = query_decode(pair.substr(0, equals));
        const std::string value = equals == std::string_view::npos
                                      ? std::string()
                                      : query_decode(pair.substr(equals + 1));
        values.emplace(name, value);
    }
    return values;
}

void Router::add(http::verb method, std::string pattern, RouteHandler handler, BodyKind body_kind,
                 Work work) {
    m_routes.push_back(Route{method, std::move(pattern), body_kind, std::move(handler), work});
}

Router::Match Router::match(http::verb method, std::string_view path) const {
    Match result;
    // Every pattern starts at the root: a target such as `Xauth/me`, `*` or a full URL names
    // none of them.
    if (!path.starts_with('/'))
        return result;
    const auto segments = split_path(path);
    for (const Route& route : m_routes) {
        const auto pattern = split_path(route.pattern);
        if (pattern.size() != segments.size())
            continue;
        std::map<std::string, std::string, std::less<>> params;
        bool matches = true;
        for (std::size_t i = 0; i < pattern.size() && matches; ++i) {
            if (is_parameter(pattern[i])) {
                // An empty segment fills no parameter, so `/x/` does not match `/x/{id}`.
                matches = !segments[i].empty();
                params.emplace(std::string(pattern[i].substr(1, pattern[i].size() - 2)),
                               std::string(segments[i]));
            } else {
                matches = pattern[i] == segments[i];
            }
        }
        if (!matches)
            continue;
        // The search goes on after a method mismatch, since a later route may have the same path
        // with the right method. The flag stays set for the 405.
        result.path_known = true;
        if (route.method == method) {
            // Points into `m_routes`, so adding a route later may leave it dangling.
            result.route = &route;
            result.params = std::move(params);
            return result;
        }
    }
    return result;
}

// Cuts the target at the first `?` just as `handle` does, so both pick the same route. Null covers
// an unknown path and a wrong method alike.
const Route* Router::find(http::verb method, std::string_view target) const {
    return match(method, target.substr(0, target.find('?'))).route;
}

Response Router::handle(const Request& request, std::string_view peer,
                        ReceivedUpload* upload) const {
    const std::string_view target = request.target();
    const std::size_t question = target.find('?');
    const std::string_view path = target.substr(0, question);
    Match found = match(request.method(), path);

    Response response;
    if (found.route) {
        RouteRequest route_request{request, std::move(found.params),
                                   question == std::string_view::npos
                                       ? std::map<std::string, std::string, std::less<>>()
                                       : parse_query(target.substr(question + 1)),
                                   peer, upload};
        response = found.route->handler(route_request);
    } else if (found.path_known) {
        response = refusal_reply(http::status::method_not_allowed, "Method not allowed.");
    } else {
        response = refusal_reply(http::status::not_found, "Not found.");
    }
    // Replies are built as HTTP/1.1, so the version is set first: Beast's `keep_alive` chooses the
    // Connection header by it.
    response.version(request.version());
    response.keep_alive(request.keep_alive());
    return response;
}

} // namespace orvane::server
