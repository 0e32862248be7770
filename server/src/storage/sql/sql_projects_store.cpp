#include "storage/sql/sql_projects_store.h"

#include "core/random.h"
#include "storage/sql/board_sync.h"
#include "storage/sql/checked_transaction.h"
#include "storage/sql/column_update.h"

namespace orvane::server::sql {

using namespace projects;

namespace {

template <typename T> using Checked = common::Result<T, ProjectsMiss>;

constexpr std::string_view k_task_columns =
    "SELECT t.id, t.project_id, p.key || '-' || t.number, t.title, t.description, t.status,"
    " t.priority, t.due_date, u.id, u.full_name"
    " FROM project_tasks t JOIN projects p ON p.id = t.project_id"
    " LEFT JOIN users u ON u.id = t.assignee_id ";

TaskRow read_task(const Statement& row) {
    TaskRow task{row.text(0),          row.text(1),          row.text(2),
                 row.text(3),          row.optional_text(4), row.text(5),
                 row.optional_text(6), row.optional_text(7), std::nullopt};
    if (!row.is_null(8))
        task.assignee = TaskAssignee{row.text(8), row.text(9)};
    return task;
}

std::optional<TaskRow> find_task(Connection& connection, std::string_view company_id,
                                 std::string_view task_id) {
    Statement row =
        connection.prepare(std::string(k_task_columns) + "WHERE t.id = ? AND p.company_id = ?");
    row.bind_all(task_id, company_id);
    if (!row.step())
        return std::nullopt;
    return read_task(row);
}

} // namespace

Outcome<std::vector<SpaceRow>> SqlProjectsStore::spaces(std::string_view company_id) {
    return m_database.read("project spaces", [&](Connection& connection) {
        std::vector<SpaceRow> spaces;
        Statement rows = connection.prepare(
            "SELECT id, name FROM project_spaces WHERE company_id = ? ORDER BY seq");
        rows.bind_all(company_id);
        while (rows.step())
            spaces.push_back(SpaceRow{rows.text(0), rows.text(1)});
        return Outcome<std::vector<SpaceRow>>(std::move(spaces));
    });
}

Outcome<SpaceRow> SqlProjectsStore::create_space(std::string_view company_id,
                                                 std::string_view name) {
    return m_database.write("create space", [&](Connection& connection) {
        SpaceRow space{random_id("ps_"), std::string(name)};
        connection.execute("INSERT INTO project_spaces (id, company_id, name) VALUES (?, ?, ?)",
                           space.id, company_id, name);
        return Outcome<SpaceRow>(std::move(space));
    });
}

Outcome<std::vector<ProjectRow>> SqlProjectsStore::projects(std::string_view company_id) {
    return m_database.read("projects", [&](Connection& connection) {
        std::vector<ProjectRow> projects;
        Statement rows = connection.prepare(
            "SELECT p.id, p.space_id, p.key, p.name, b.id FROM projects p"
            " LEFT JOIN scrum_boards b ON b.project_id = p.id WHERE p.company_id = ?"
            " ORDER BY p.seq");
        rows.bind_all(company_id);
        while (rows.step())
            projects.push_back(ProjectRow{rows.text(0), rows.text(1), rows.text(2), rows.text(3),
                                          rows.optional_text(4)});
        return Outcome<std::vector<ProjectRow>>(std::move(projects));
    });
}

ProjectsAnswer<ProjectRow> SqlProjectsStore::create_project(std::string_view company_id,
                                                            std::string_view space_id,
                                                            std::string_view key,
                                                            std::string_view name) {
    return m_database.write(
        "create project", answering([&](Connection& connection) -> Checked<ProjectRow> {
            if (!owned_by_company(connection, "project_spaces", company_id, space_id))
                return ProjectsMiss::SpaceNotFound;
            const std::string chosen =
                key.empty() ? free_project_key(connection, company_id, name) : std::string(key);
            Statement taken =
                connection.prepare("SELECT 1 FROM projects WHERE company_id = ? AND key = ?");
            taken.bind_all(company_id, chosen);
            if (taken.step())
                return ProjectsMiss::KeyTaken;
            return insert_project(connection, company_id, space_id, chosen, name);
        }));
}

ProjectsAnswer<std::vector<TaskRow>> SqlProjectsStore::tasks(std::string_view company_id,
                                                             std::string_view project_id) {
    return m_database.read(
        "project tasks", answering([&](Connection& connection) -> Checked<std::vector<TaskRow>> {
            if (!owned_by_company(connection, "projects", company_id, project_id))
                return ProjectsMiss::ProjectNotFound;
            std::vector<TaskRow> tasks;
            Statement rows = connection.prepare(std::string(k_task_columns) +
                                                "WHERE t.project_id = ? ORDER BY t.number");
            rows.bind_all(project_id);
            while (rows.step())
                tasks.push_back(read_task(rows));
            return tasks;
        }));
}

ProjectsAnswer<TaskRow> SqlProjectsStore::create_task(std::string_view company_id,
                                                      std::string_view project_id,
                                                      std::string_view title) {
    return m_database.write(
        "create task", answering([&](Connection& connection) -> Checked<TaskRow> {
            if (!owned_by_company(connection, "projects", company_id, project_id))
                return ProjectsMiss::ProjectNotFound;
            const std::string task_id = insert_task(connection, project_id, title);
            if (auto board = connected_board(connection, project_id))
                import_task(connection, task_id, *board);
            return *find_task(connection, company_id, task_id);
        }));
}

ProjectsAnswer<TaskRow> SqlProjectsStore::update_task(std::string_view company_id,
                                                      std::string_view task_id,
                                                      const TaskChange& change) {
    return m_database.write(
        "update task", answering([&](Connection& connection) -> Checked<TaskRow> {
            if (!find_task(connection, company_id, task_id))
                return ProjectsMiss::TaskNotFound;
            if (change.assignee_id && *change.assignee_id &&
                !owned_by_company(connection, "users", company_id, **change.assignee_id))
                return ProjectsMiss::AssigneeOutsideCompany;
            ColumnUpdate update;
            set_shared_columns(update, change);
            if (change.status)
                update.set("status", *change.status);
            update.run(connection, "project_tasks", task_id);
            push_task_change(connection, task_id, change);
            return *find_task(connection, company_id, task_id);
        }));
}

} // namespace orvane::server::sql
