#pragma once

#include "http/http_types.h"
#include "http/uploaded_file.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::server {

// What a route handler receives: the request, the `{name}` segments of its pattern and the
// decoded query parameters.
struct RouteRequest {
    const Request& request;
    std::map<std::string, std::string, std::less<>> params;
    std::map<std::string, std::string, std::less<>> query;
    // The caller's network address (for per-client limits); empty in tests that give none.
    std::string_view peer;
    // What the connection received for an upload route, for the route to take; none for
    // other routes.
    ReceivedUpload* upload = nullptr;

    // The path parameter `name`; empty when the pattern has none of that name.
    std::string_view param(std::string_view name) const;
    // The query value, or none when absent.
    std::optional<std::string_view> query_value(std::string_view name) const;
};

using RouteHandler = std::function<Response(const RouteRequest&)>;

// How the connection reads a route's body: JSON routes are held to a small limit and read
// whole; upload routes stream their form's file to disk under the caller's upload limit (by
// role).
enum class BodyKind { Json, Upload };

// Where a route runs: heavy routes (document conversions, large image decodes) on the
// connection layer's small work pool, never on a network thread; the rest where the request
// was read.
enum class Work { Light, Heavy };

struct Route {
    http::verb method;
    std::string pattern;
    BodyKind body_kind;
    RouteHandler handler;
    Work work = Work::Light;
};

// Plain functions from request to response, looked up by method and path pattern such as
// `/api/chat/channels/{id}/members/{userId}`. A `{name}` segment matches one non-empty path
// segment, taken as it is (ids are never percent-encoded by the client).
class Router {
  public:
    void add(http::verb method, std::string pattern, RouteHandler handler,
             BodyKind body_kind = BodyKind::Json, Work work = Work::Light);

    // The route for a request target, for deciding how to read the body before it arrives.
    const Route* find(http::verb method, std::string_view target) const;

    // Runs the matching route: 404 when no pattern matches the path, 405 when only the method
    // differs. Replies carry the request's version and keep-alive. `upload` is what an upload
    // route's body became.
    Response handle(const Request& request, std::string_view peer = {},
                    ReceivedUpload* upload = nullptr) const;

  private:
    struct Match {
        const Route* route = nullptr;
        bool path_known = false;
        std::map<std::string, std::string, std::less<>> params;
    };
    Match match(http::verb method, std::string_view path) const;

    std::vector<Route> m_routes;
};

// Splits `a=1&b=x%20y` into decoded pairs; `+` means a space. Malformed escapes stay as they
// are. A repeated name keeps its first value.
std::map<std::string, std::string, std::less<>> parse_query(std::string_view query);

} // namespace orvane::server
