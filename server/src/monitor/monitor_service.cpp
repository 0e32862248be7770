#include "monitor/monitor_service.h"

#include "core/roles.h"

namespace orvane::server {

namespace {

constexpr const char* k_admins_only = "Only your company's administrators can do that.";
constexpr const char* k_member_not_found = "We could not find that member.";

} // namespace

Outcome<bool> MonitorService::policy(const SessionUser& actor) {
    return m_context.monitor.policy(actor.company_id);
}

Outcome<std::string> MonitorService::set_policy(const SessionUser& actor,
                                                const PolicyChange& change) {
    const std::string company_id = change.company_id.value_or(actor.company_id);
    if (!administers_company(actor.role, actor.company_id, company_id))
        return refuse(403, k_admins_only);
    ORVANE_TRY(company, m_context.companies.find(company_id));
    if (!*company)
        return refuse(404, "We could not find that company.");
    ORVANE_TRY(saved, m_context.monitor.set_policy(company_id, change.enabled, actor.id,
                                                   m_context.clock.now()));
    return company_id;
}

Outcome<void> MonitorService::consent(const SessionUser& actor, std::string_view device_label) {
    return m_context.monitor.add_consent(actor.id, device_label, m_context.clock.now());
}

Outcome<std::size_t> MonitorService::upload(const SessionUser& actor,
                                            const ActivityUpload& upload) {
    return m_context.monitor.add_samples(actor.company_id, actor.id, upload.device_label,
                                         upload.samples, m_context.clock.now());
}

Outcome<SamplePage> MonitorService::member_activity(const SessionUser& actor,
                                                    std::string_view member_id, std::int64_t page,
                                                    std::int64_t page_size) {
    ORVANE_TRY(allowed, require_administrator_of(actor, member_id));
    return m_context.monitor.samples(member_id, (page - 1) * page_size, page_size);
}

Outcome<std::vector<Consent>> MonitorService::member_consents(const SessionUser& actor,
                                                              std::string_view member_id) {
    ORVANE_TRY(allowed, require_administrator_of(actor, member_id));
    return m_context.monitor.consents(member_id);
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
