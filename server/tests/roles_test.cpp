/*
 * Checks the rules on roles: who administers a company, and which roles are known or may be given
 * out. Administering takes both an admin role and membership of that very company, so a super
 * admin has no reach into another one.
 */
#include "core/roles.h"

#include <gtest/gtest.h>

namespace orvane::server {
namespace {

TEST(Roles, AdministersOnlyItsOwnCompany) {
    struct Case {
        const char* name;
        std::string_view role;
        std::string_view actor_company;
        bool administers;
    };
    // The target is "c_1" throughout. Role names are matched exactly, so "company_admin" counts
    // for nothing.
    const Case cases[] = {
        {"company admin of the company", "COMPANY_ADMIN", "c_1", true},
        {"company admin of another company", "COMPANY_ADMIN", "c_2", false},
        {"super admin of the company", "SUPER_ADMIN", "c_1", true},
        {"super admin of another company", "SUPER_ADMIN", "c_2", false},
        {"plain user of the company", "USER", "c_1", false},
        {"manager of the company", "HR_MANAGER", "c_1", false},
        {"role spelled in lower case", "company_admin", "c_1", false},
        {"no role", "", "c_1", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(administers_company(c.role, c.actor_company, "c_1"), c.administers) << c.name;
}

TEST(Roles, SuperAdminIsKnownButNeverAssignable) {
    EXPECT_TRUE(is_known_role("SUPER_ADMIN"));
    EXPECT_FALSE(is_assignable_role("SUPER_ADMIN"));
    // Every assignable role must also be known. The reverse does not hold, as SUPER_ADMIN shows
    // above.
    for (const std::string_view role : k_assignable_roles) {
        EXPECT_TRUE(is_assignable_role(role)) << role;
        EXPECT_TRUE(is_known_role(role)) << role;
    }
    EXPECT_FALSE(is_assignable_role("ADMIN"));
    EXPECT_FALSE(is_assignable_role(""));
}

} // namespace
} // namespace orvane::server
