#pragma once

#include "core/outcome.h"
#include "core/store_answer.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::server::projects {

struct SpaceRow {
    std::string id;
    std::string name;
};

struct ProjectRow {
    std::string id;
    std::string space_id;
    std::string key;
    std::string name;
    // The scrum board the project is connected to, if any.
    std::optional<std::string> board_id;
};

struct TaskAssignee {
    std::string id;
    std::string full_name;
};

struct TaskRow {
    std::string id;
    std::string project_id;
    // The project key and the task's number: WEB-12.
    std::string key;
    std::string title;
    std::optional<std::string> description;
    std::string status;
    std::optional<std::string> priority;
    std::optional<std::string> due_date;
    std::optional<TaskAssignee> assignee;
};

// A change to a task: each member set is written, the inner optional being the new value.
struct TaskChange {
    std::optional<std::string> title;
    std::optional<std::optional<std::string>> description;
    std::optional<std::string> status;
    std::optional<std::optional<std::string>> priority;
    std::optional<std::optional<std::string>> due_date;
    std::optional<std::optional<std::string>> assignee_id;
};

// What the data did not allow. The store checks each inside the transaction that depends on
// it; the projects service decides what a person is told.
enum class ProjectsMiss {
    SpaceNotFound,
    ProjectNotFound,
    TaskNotFound,
    // Another project of the company has the key asked for.
    KeyTaken,
    AssigneeOutsideCompany,
};

template <typename T> using ProjectsAnswer = StoreAnswer<T, ProjectsMiss>;

// The Projects application of a company: spaces, projects and their tasks. Every method is
// one transaction and sees only the given company. A change to a task of a project that is
// connected to a board reaches the board's item in the same transaction.
class ProjectsStore {
  public:
    virtual ~ProjectsStore() = default;

    virtual Outcome<std::vector<SpaceRow>> spaces(std::string_view company_id) = 0;
    virtual Outcome<SpaceRow> create_space(std::string_view company_id, std::string_view name) = 0;
    virtual Outcome<std::vector<ProjectRow>> projects(std::string_view company_id) = 0;
    // An empty `key` is chosen from the name, free in the company.
    virtual ProjectsAnswer<ProjectRow> create_project(std::string_view company_id,
                                                      std::string_view space_id,
                                                      std::string_view key,
                                                      std::string_view name) = 0;
    // Tasks by number.
    virtual ProjectsAnswer<std::vector<TaskRow>> tasks(std::string_view company_id,
                                                       std::string_view project_id) = 0;
    virtual ProjectsAnswer<TaskRow> create_task(std::string_view company_id,
                                                std::string_view project_id,
                                                std::string_view title) = 0;
    virtual ProjectsAnswer<TaskRow> update_task(std::string_view company_id,
                                                std::string_view task_id,
                                                const TaskChange& change) = 0;
};

} // namespace orvane::server::projects
