/*
 * Connects the two reporting routes to a single AnalyticsService and turns its yes or no into the
 * reply. The log route takes a body and an optional session; the heartbeat route needs a session
 * and ignores the body.
 */
#include "analytics/analytics_routes.h"

#include "http/replies.h"

#include <memory>

namespace orvane::server {

namespace {

Response stored_reply(bool stored) {
    return api_reply({{"stored", stored}});
}

} // namespace

// Both handlers share ownership of the service, which therefore lives as long as they do. `auth`,
// `store` and `clock` are kept by reference and must outlive the router.
void add_analytics_routes(Router& router, const Authenticator& auth, AnalyticsStore& store,
                          const Clock& clock) {
    auto analytics = std::make_shared<AnalyticsService>(store, clock);
    router.add(http::verb::post, "/api/analytics/log",
               [&auth, analytics](const RouteRequest& route) {
                   auto body = parse_json_object(route.request);
                   if (!body)
                       return stored_reply(false);
                   // Page views are reported signed out too; a session only adds who it was.
                   auto user = auth.current_user(route.request);
                   return stored_reply(analytics->log_event(
                       user ? std::optional<std::string>(user->id) : std::nullopt, *body));
               });
    router.add(http::verb::post, "/api/analytics/heartbeat",
               [&auth, analytics](const RouteRequest& route) {
                   auto user = auth.current_user(route.request);
                   // Without a session the `&&` stops before `user->id` is read, and the answer is
                   // `stored: false`.
                   return stored_reply(user && analytics->heartbeat(user->id));
               });
}

} // namespace orvane::server
