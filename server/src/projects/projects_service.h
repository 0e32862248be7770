#pragma once

#include "core/outcome.h"
#include "http/authenticator.h"
#include "projects/projects_requests.h"
#include "storage/projects_store.h"
#include "storage/user_store.h"

#include <string_view>
#include <vector>

namespace orvane::server::projects {

// What the projects service works with.
struct ProjectsContext {
    ProjectsStore& store;
    UserStore& users;
};

// Spaces, projects and project tasks of the user's company. The service decides what is
// allowed and what a person is told; the store checks the data each decision depends on inside
// the transaction that writes.
class ProjectsService {
  public:
    explicit ProjectsService(ProjectsContext context) : m_context(context) {}

    // Lets in people the Projects module is open to; others are refused with 403.
    Outcome<void> admit(const SessionUser& user) const;

    Outcome<std::vector<SpaceRow>> spaces(const SessionUser& user);
    Outcome<SpaceRow> create_space(const SessionUser& user, std::string_view name);
    Outcome<std::vector<ProjectRow>> projects(const SessionUser& user);
    // A key asked for must be free in the company.
    Outcome<ProjectRow> create_project(const SessionUser& user, std::string_view space_id,
                                       const NewProject& project);
    Outcome<std::vector<TaskRow>> tasks(const SessionUser& user, std::string_view project_id);
    Outcome<TaskRow> create_task(const SessionUser& user, std::string_view project_id,
                                 std::string_view title);
    // An assignee must be of the company.
    Outcome<TaskRow> update_task(const SessionUser& user, std::string_view task_id,
                                 const TaskChange& change);

  private:
    ProjectsContext m_context;
};

} // namespace orvane::server::projects
