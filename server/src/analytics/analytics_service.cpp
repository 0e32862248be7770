/*
 * Checks the shape of a reported event, stamps it with the server's clock and hands it to the
 * store. A bad shape and a store failure both come back as plain false.
 */
#include "analytics/analytics_service.h"

namespace orvane::server {

namespace {

constexpr std::size_t k_longest_name = 100;
constexpr std::size_t k_longest_meta = 4096;

// The type is tested first because `get_ref` throws on anything but a string. Length is counted in
// bytes: 50 two-byte characters just fit the limit of 100.
bool is_short_text(const nlohmann::json& value) {
    return value.is_string() && !value.get_ref<const std::string&>().empty() &&
           value.get_ref<const std::string&>().size() <= k_longest_name;
}

} // namespace

bool AnalyticsService::log_event(const std::optional<std::string>& user_id,
                                 const nlohmann::json& body) {
    // `body` must be a JSON object, or `value` throws. A missing name becomes null and is refused
    // below, while missing metadata becomes an empty object and is accepted.
    const nlohmann::json event = body.value("event", nlohmann::json());
    const nlohmann::json category = body.value("category", nlohmann::json());
    const nlohmann::json meta = body.value("resourceMeta", nlohmann::json::object());
    // Invalid UTF-8 is replaced instead of making `dump` throw. The size limit applies to this
    // compact text, which is also what gets stored.
    const std::string meta_text =
        meta.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (!is_short_text(event) || !is_short_text(category) || !meta.is_object() ||
        meta_text.size() > k_longest_meta)
        return false;
    AnalyticsEvent entry{user_id, event.get<std::string>(), category.get<std::string>(), meta_text,
                         m_clock.now()};
    return m_store.log_event(entry).ok();
}

bool AnalyticsService::heartbeat(const std::string& user_id) {
    return m_store.heartbeat(user_id, m_clock.now()).ok();
}

} // namespace orvane::server
