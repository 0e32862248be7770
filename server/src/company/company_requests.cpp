/*
 * Reads the bodies of company requests into typed values before any service method runs. Each
 * reader answers its value or a 400 refusal, and checks the body alone; whatever depends on stored
 * data is left to CompanyService.
 */
#include "company/company_requests.h"

#include "company/editable_roles.h"
#include "core/email.h"
#include "core/iso_time.h"
#include "core/roles.h"
#include "http/body_members.h"

namespace orvane::server::company {

namespace {

using nlohmann::json;

constexpr const char* k_unknown_role = "Choose one of the listed roles.";

// Absent and non-string values both answer none, so callers refuse them alike. On a body that is
// no JSON object, find() gives end(), which also ends here as none.
std::optional<std::string> text_field(const json& body, const char* name) {
    const auto found = body.find(name);
    if (found == body.end() || !found->is_string())
        return std::nullopt;
    return found->get<std::string>();
}

} // namespace

Outcome<std::string> read_role(const json& body) {
    auto role = text_field(body, "role");
    if (!role || !is_assignable_role(*role))
        return refuse(400, k_unknown_role);
    return std::move(*role);
}

// There are two layers to the answer: a refusal for a bad value, and an empty time that means
// remove now.
Outcome<std::optional<TimePoint>> read_removal_time(const json& body) {
    const auto found = body.find("scheduledFor");
    if (found == body.end() || found->is_null())
        return std::optional<TimePoint>{};
    std::optional<TimePoint> scheduled_for;
    if (found->is_string())
        scheduled_for = parse_iso8601(found->get<std::string>());
    // Still empty after a non-string or unreadable value. Refusing here keeps a mistyped date from
    // passing as "none", which would remove the member at once.
    if (!scheduled_for)
        return refuse(400, "Pick a valid removal date.");
    return scheduled_for;
}

Outcome<NewInvite> read_new_invite(const json& body) {
    const auto email_text = text_field(body, "email");
    auto email = email_text ? normalize_email(*email_text) : std::nullopt;
    if (!email)
        return refuse(400, "Enter a valid email address.");
    ORVANE_TRY(role, read_role(body));
    // A blank or absent name leaves the invitee named after their address.
    ORVANE_TRY(full_name, text_change(body, "fullName", TextRule{"The name", 100, Nullable::Yes}));
    // An absent name and a null one both end as none here.
    return NewInvite{std::move(*email), std::move(*role), full_name->value_or(std::nullopt)};
}

Outcome<std::vector<AccessChange>> read_access_changes(const json& body) {
    constexpr const char* k_incomplete =
        "Each access change needs a role, a module and whether it is allowed.";
    const auto list = body.find("access");
    if (list == body.end() || !list->is_array())
        return refuse(400, "Send the access changes as a list.");
    std::vector<AccessChange> changes;
    for (const json& item : *list) {
        // The presence check must come before at(), which throws on a missing key.
        if (!item.is_object() || !item.contains("allowed") || !item.at("allowed").is_boolean())
            return refuse(400, k_incomplete);
        const auto role = text_field(item, "role");
        const auto module = text_field(item, "module");
        if (!role || !module)
            return refuse(400, k_incomplete);
        // One bad entry refuses the whole list. The module name is not checked here, because that
        // needs the company's own modules; save_module_access does it.
        if (!is_editable_role(*role))
            return refuse(400, "Company Admins and Super Admins always have every module.");
        changes.push_back({*role, *module, item.at("allowed").get<bool>()});
    }
    return changes;
}

} // namespace orvane::server::company
