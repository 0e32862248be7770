#pragma once

#include <string_view>
#include <vector>

namespace orvane::server::company {

// The roles whose module access an administrator sets, in role-choice order. Company Admins
// and Super Admins always open every module, so they have no column to edit.
const std::vector<std::string_view>& editable_roles();

bool is_editable_role(std::string_view role);

} // namespace orvane::server::company
