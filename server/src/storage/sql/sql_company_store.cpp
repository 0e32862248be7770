#include "storage/sql/sql_company_store.h"

#include "core/iso_time.h"
#include "core/random.h"
#include "core/roles.h"

namespace orvane::server::sql {

Outcome<CompanyRow> SqlCompanyStore::create(std::string_view name,
                                            const std::vector<std::string>& modules) {
    return m_database.write("create company", [&](Connection& connection) {
        CompanyRow company{random_id("c_"), std::string(name), modules};
        connection.execute("INSERT INTO companies (id, name, created_at) VALUES (?, ?, ?)",
                           company.id, company.name, to_iso8601(m_clock.now()));
        std::vector<std::string_view> module_views;
        for (std::size_t i = 0; i < modules.size(); ++i) {
            connection.execute(
                "INSERT INTO company_modules (company_id, module, position) VALUES (?, ?, ?)",
                company.id, modules[i], static_cast<std::int64_t>(i));
            module_views.push_back(modules[i]);
        }
        for (const std::string_view role : k_assignable_roles) {
            if (has_every_module(role))
                continue;
            for (const std::string_view module : default_access(role, module_views))
                connection.execute(
                    "INSERT INTO role_module_access (company_id, role, module) VALUES (?, ?, ?)",
                    company.id, role, module);
        }
        return Outcome<CompanyRow>(std::move(company));
    });
}

Outcome<std::optional<CompanyRow>> SqlCompanyStore::find(std::string_view company_id) {
    return find_where("id = ?", company_id);
}

Outcome<std::optional<CompanyRow>> SqlCompanyStore::find_by_name(std::string_view name) {
    return find_where("name = ?", name);
}

Outcome<std::optional<CompanyRow>> SqlCompanyStore::find_where(std::string_view condition,
                                                               std::string_view value) {
    return m_database.read("find company", [&](Connection& connection) {
        Statement row = connection.prepare("SELECT id, name FROM companies WHERE " +
                                           std::string(condition) + " ORDER BY created_at LIMIT 1");
        row.bind_all(value);
        if (!row.step())
            return Outcome<std::optional<CompanyRow>>(std::nullopt);
        CompanyRow company{row.text(0), row.text(1), {}};
        Statement modules = connection.prepare(
            "SELECT module FROM company_modules WHERE company_id = ? ORDER BY position");
        modules.bind_all(company.id);
        while (modules.step())
            company.modules.push_back(modules.text(0));
        return Outcome<std::optional<CompanyRow>>(std::move(company));
    });
}

} // namespace orvane::server::sql
