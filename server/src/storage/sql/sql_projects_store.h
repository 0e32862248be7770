#pragma once

#include "storage/projects_store.h"
#include "storage/sql/database.h"

namespace orvane::server::sql {

// The Projects application on the SQLite database.
class SqlProjectsStore final : public projects::ProjectsStore {
  public:
    explicit SqlProjectsStore(Database& database) : m_database(database) {}

    Outcome<std::vector<projects::SpaceRow>> spaces(std::string_view company_id) override;
    Outcome<projects::SpaceRow> create_space(std::string_view company_id,
                                             std::string_view name) override;
    Outcome<std::vector<projects::ProjectRow>> projects(std::string_view company_id) override;
    projects::ProjectsAnswer<projects::ProjectRow> create_project(std::string_view company_id,
                                                                  std::string_view space_id,
                                                                  std::string_view key,
                                                                  std::string_view name) override;
    projects::ProjectsAnswer<std::vector<projects::TaskRow>>
    tasks(std::string_view company_id, std::string_view project_id) override;
    projects::ProjectsAnswer<projects::TaskRow> create_task(std::string_view company_id,
                                                            std::string_view project_id,
                                                            std::string_view title) override;
    projects::ProjectsAnswer<projects::TaskRow>
    update_task(std::string_view company_id, std::string_view task_id,
                const projects::TaskChange& change) override;

  private:
    Database& m_database;
};

} // namespace orvane::server::sql
