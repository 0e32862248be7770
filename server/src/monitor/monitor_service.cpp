#include "monitor/monitor_service.h"

#include "core/roles.h"
#include "monitor/activity_upload.h"

namespace orvane::server {

namespace {

constexpr const char* k_admins_only = "Only your company's administrators can do that.";
constexpr const char* k_member_not_found = "We could not find that member.";

nlohmann::json text_or_null(const std::optional<std::string>& text) {
    return text ? nlohmann::json(*text) : nlohmann::json(nullptr);
}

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

} // namespace

Outcome<nlohmann::json> MonitorService::policy(const SessionUser& actor) {
    ORVANE_TRY(enabled, m_context.monitor.policy(actor.company_id));
    return nlohmann::json{{"enabled", *enabled}};
}

Outcome<nlohmann::json> MonitorService::set_policy(const SessionUser& actor,
                                                   const nlohmann::json& body) {
    const auto enabled = body.find("enabled");
    if (enabled == body.end() || !enabled->is_boolean())
        return refuse(400, "Say whether monitoring should be on or off.");
    std::string company_id = actor.company_id;
    if (const auto named = body.find("companyId"); named != body.end()) {
        if (!named->is_string())
            return refuse(400, "Name the company by its id.");
        company_id = named->get<std::string>();
    }
    if (!administers_company(actor.role, actor.company_id, company_id))
        return refuse(403, k_admins_only);
    ORVANE_TRY(company, m_context.companies.find(company_id));
    if (!*company)
        return refuse(404, "We could not find that company.");
    ORVANE_TRY(saved, m_context.monitor.set_policy(company_id, enabled->get<bool>(), actor.id,
                                                   m_context.clock.now()));
    return nlohmann::json{{"companyId", company_id}, {"enabled", enabled->get<bool>()}};
}

Outcome<nlohmann::json> MonitorService::consent(const SessionUser& actor,
                                                const nlohmann::json& body) {
    ORVANE_TRY(label, read_device_label(body));
    ORVANE_TRY(saved, m_context.monitor.add_consent(actor.id, *label, m_context.clock.now()));
    return nlohmann::json{{"recorded", true}};
}

Outcome<nlohmann::json> MonitorService::upload(const SessionUser& actor,
                                               const nlohmann::json& body) {
    ORVANE_TRY(upload, read_activity_upload(body));
    ORVANE_TRY(stored,
               m_context.monitor.add_samples(actor.company_id, actor.id, upload->device_label,
                                             upload->samples, m_context.clock.now()));
    return nlohmann::json{{"stored", *stored}};
}

Outcome<ActivityListing> MonitorService::member_activity(const SessionUser& actor,
                                                         std::string_view member_id,
                                                         std::int64_t page,
                                                         std::int64_t page_size) {
    ORVANE_TRY(allowed, require_administrator_of(actor, member_id));
    ORVANE_TRY(found, m_context.monitor.samples(member_id, (page - 1) * page_size, page_size));
    ActivityListing listing{nlohmann::json::array(),
                            {{"page", page}, {"pageSize", page_size}, {"total", found->total}}};
    for (const StoredSample& stored : found->samples)
        listing.samples.push_back(sample_json(stored));
    return listing;
}

Outcome<nlohmann::json> MonitorService::member_consents(const SessionUser& actor,
                                                        std::string_view member_id) {
    ORVANE_TRY(allowed, require_administrator_of(actor, member_id));
    ORVANE_TRY(consents, m_context.monitor.consents(member_id));
    nlohmann::json list = nlohmann::json::array();
    for (const Consent& consent : *consents)
        list.push_back(
            {{"deviceLabel", consent.device_label}, {"consentedAt", consent.consented_at}});
    return list;
}

Outcome<void> MonitorService::require_administrator_of(const SessionUser& actor,
                                                       std::string_view member_id) {
    if (actor.role != k_super_admin && actor.role != k_company_admin)
        return refuse(403, k_admins_only);
    ORVANE_TRY(member, m_context.users.find(member_id));
    if (!*member || !administers_company(actor.role, actor.company_id, (*member)->company_id))
        return refuse(404, k_member_not_found);
    return {};
}

} // namespace orvane::server
