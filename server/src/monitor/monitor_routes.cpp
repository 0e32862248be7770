#include "monitor/monitor_routes.h"

#include "http/outcome_replies.h"
#include "http/signed_in_route.h"
#include "monitor/monitor_json.h"

#include <charconv>
#include <memory>

namespace orvane::server {

namespace {

using Monitoring = std::shared_ptr<MonitorService>;

constexpr std::int64_t k_default_page_size = 50;
constexpr std::int64_t k_largest_page_size = 200;

// A whole number from `lowest` to `highest`, or `fallback` when the query leaves it out.
std::optional<std::int64_t> query_number(const RouteRequest& route, std::string_view name,
                                         std::int64_t fallback, std::int64_t lowest,
                                         std::int64_t highest) {
    const auto text = route.query_value(name);
    if (!text)
        return fallback;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size() || value < lowest ||
        value > highest)
        return std::nullopt;
    return value;
}

Response member_activity(MonitorService& monitoring, const SessionUser& actor,
                         const RouteRequest& route) {
    const auto page = query_number(route, "page", 1, 1, 1'000'000);
    const auto page_size =
        query_number(route, "pageSize", k_default_page_size, 1, k_largest_page_size);
    if (!page || !page_size)
        return refusal_reply(http::status::bad_request,
                             "Pages are numbered from 1 and hold 1 to 200 readings.");
    auto listing = monitoring.member_activity(actor, route.param("id"), *page, *page_size);
    if (!listing)
        return refusal_reply(listing.error());
    nlohmann::json samples = nlohmann::json::array();
    for (const StoredSample& stored : listing->samples)
        samples.push_back(sample_json(stored));
    return api_reply(
        std::move(samples),
        nlohmann::json{{"page", *page}, {"pageSize", *page_size}, {"total", listing->total}});
}

} // namespace

void add_monitor_routes(Router& router, const Authenticator& auth, MonitorContext context) {
    using http::verb;
    auto monitoring = std::make_shared<MonitorService>(context);
    router.add(verb::get, "/api/monitor/policy",
               signed_in(auth, [monitoring](const SessionUser& actor, const RouteRequest&) {
                   return outcome_reply(monitoring->policy(actor), [](bool enabled) {
                       return nlohmann::json{{"enabled", enabled}};
                   });
               }));
    router.add(
        verb::put, "/api/monitor/policy",
        signed_in(auth, [monitoring](const SessionUser& actor, const RouteRequest& route) {
            return with_body(route, read_policy_change, [&](const PolicyChange& change) {
                return outcome_reply(monitoring->set_policy(actor, change), [&](const std::string&
                                                                                    company_id) {
                    return nlohmann::json{{"companyId", company_id}, {"enabled", change.enabled}};
                });
            });
        }));
    router.add(verb::post, "/api/monitor/consent",
               signed_in(auth, [monitoring](const SessionUser& actor, const RouteRequest& route) {
                   return with_body(route, read_device_label, [&](const std::string& label) {
                       return outcome_reply(monitoring->consent(actor, label), [] {
                           return nlohmann::json{{"recorded", true}};
                       });
                   });
               }));
    router.add(verb::post, "/api/monitor/activity",
               signed_in(auth, [monitoring](const SessionUser& actor, const RouteRequest& route) {
                   return with_body(route, read_activity_upload, [&](const ActivityUpload& upload) {
                       return outcome_reply(monitoring->upload(actor, upload),
                                            [](std::size_t stored) {
                                                return nlohmann::json{{"stored", stored}};
                                            });
                   });
               }));
    router.add(verb::get, "/api/monitor/members/{id}/activity",
               signed_in(auth, [monitoring](const SessionUser& actor, const RouteRequest& route) {
                   return member_activity(*monitoring, actor, route);
               }));
    router.add(verb::get, "/api/monitor/members/{id}/consents",
               signed_in(auth, [monitoring](const SessionUser& actor, const RouteRequest& route) {
                   return list_reply(monitoring->member_consents(actor, route.param("id")),
                                     consent_json);
               }));
}

} // namespace orvane::server
