#pragma once

#include "core/outcome.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::server {

struct CompanyRow {
    std::string id;
    std::string name;
    // The modules the company has, in catalogue order.
    std::vector<std::string> modules;
};

// Companies, their modules and which role may open which module.
class CompanyStore {
  public:
    virtual ~CompanyStore() = default;

    // A company with `modules`; every role gets the default access of company_roles.h.
    virtual Outcome<CompanyRow> create(std::string_view name,
                                       const std::vector<std::string>& modules) = 0;
    virtual Outcome<std::optional<CompanyRow>> find(std::string_view company_id) = 0;
    virtual Outcome<std::optional<CompanyRow>> find_by_name(std::string_view name) = 0;
};

} // namespace orvane::server
