#include "analytics/analytics_routes.h"

#include "http/replies.h"

namespace orvane::server {

namespace {

constexpr std::size_t k_longest_name = 100;
constexpr std::size_t k_longest_meta = 4096;

Response stored_reply(bool stored) {
    return api_reply({{"stored", stored}});
}

bool is_short_text(const nlohmann::json& value) {
    return value.is_string() && !value.get_ref<const std::string&>().empty() &&
           value.get_ref<const std::string&>().size() <= k_longest_name;
}

Response log_event(const RouteRequest& route, Services& services) {
    auto body = parse_json_object(route.request);
    if (!body)
        return stored_reply(false);
    const nlohmann::json event = body->value("event", nlohmann::json());
    const nlohmann::json category = body->value("category", nlohmann::json());
    const nlohmann::json meta = body->value("resourceMeta", nlohmann::json::object());
    const std::string meta_text =
        meta.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!is_short_text(event) || !is_short_text(category) || !meta.is_object() ||
        meta_text.size() > k_longest_meta)
        return stored_reply(false);

    // Page views are reported signed out too; a session only adds who it was.
    auto user = services.auth.current_user(route.request);
    AnalyticsEvent entry{user ? std::optional<std::string>(user->id) : std::nullopt,
                         event.get<std::string>(), category.get<std::string>(), meta_text,
                         services.clock.now()};
    return stored_reply(services.analytics.log_event(entry).ok());
}

Response heartbeat(const RouteRequest& route, Services& services) {
    auto user = services.auth.current_user(route.request);
    if (!user)
        return stored_reply(false);
    return stored_reply(services.analytics.heartbeat(user->id, services.clock.now()).ok());
}

} // namespace

void add_analytics_routes(Router& router, Services& services) {
    router.add(http::verb::post, "/api/analytics/log",
               [&services](const RouteRequest& route) { return log_event(route, services); });
    router.add(http::verb::post, "/api/analytics/heartbeat",
               [&services](const RouteRequest& route) { return heartbeat(route, services); });
}

} // namespace orvane::server
