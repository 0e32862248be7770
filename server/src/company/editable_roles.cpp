/*
 * Derives the roles with adjustable module access by leaving out of the assignable roles those
 * that have every module.
 */
#include "company/editable_roles.h"

#include "core/roles.h"

#include <algorithm>

namespace orvane::server::company {

const std::vector<std::string_view>& editable_roles() {
    // Built once on first use, and returned by reference, so callers share one list.
    static const std::vector<std::string_view> roles = [] {
        std::vector<std::string_view> editable;
        for (const std::string_view role : k_assignable_roles)
            if (!has_every_module(role))
                editable.push_back(role);
        return editable;
    }();
    return roles;
}

bool is_editable_role(std::string_view role) {
    const auto& roles = editable_roles();
    return std::find(roles.begin(), roles.end(), role) != roles.end();
}

} // namespace orvane::server::company
