#include "monitor/monitor_json.h"

namespace orvane::server {

namespace {

nlohmann::json text_or_null(const std::optional<std::string>& text) {
    return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

} // namespace

nlohmann::json sample_json(const StoredSample& stored) {
    const ActivitySample& sample = stored.sample;
    return {{"activeApp", text_or_null(sample.active_app)},
            {"windowTitle", text_or_null(sample.window_title)},
            {"idleSeconds", sample.idle_seconds},
            {"active", sample.active},
            {"sampledAt", sample.sampled_at},
            {"deviceLabel", stored.device_label},
            {"receivedAt", stored.received_at}};
}

nlohmann::json consent_json(const Consent& consent) {
    return {{"deviceLabel", consent.device_label}, {"consentedAt", consent.consented_at}};
}

} // namespace orvane::server
