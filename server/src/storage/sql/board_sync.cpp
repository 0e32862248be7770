#include "storage/sql/board_sync.h"

#include "core/random.h"
#include "storage/sql/column_update.h"

#include <cctype>

namespace orvane::server::sql {

namespace {

std::string task_status_of(std::string_view item_status) {
    return item_status == "BACKLOG" ? "TODO" : std::string(item_status);
}

std::string item_status_of(std::string_view task_status, std::string_view item_status) {
    if (task_status == "TODO" && item_status == "BACKLOG")
        return "BACKLOG";
    return std::string(task_status);
}

bool key_taken(Connection& connection, std::string_view company_id, std::string_view key) {
    Statement taken = connection.prepare("SELECT 1 FROM projects WHERE company_id = ? AND key = ?");
    taken.bind_all(company_id, key);
    return taken.step();
}

} // namespace

bool owned_by_company(Connection& connection, std::string_view table, std::string_view company_id,
                      std::string_view id) {
    Statement row = connection.prepare("SELECT 1 FROM " + std::string(table) +
                                       " WHERE id = ? AND company_id = ?");
    row.bind_all(id, company_id);
    return row.step();
}

std::string insert_task(Connection& connection, std::string_view project_id,
                        std::string_view title) {
    Statement number = connection.prepare(
        "UPDATE projects SET next_number = next_number + 1 WHERE id = ? RETURNING next_number - 1");
    number.bind_all(project_id);
    number.step();
    const std::int64_t task_number = number.integer(0);
    while (number.step()) {
    }
    std::string task_id = random_id("pt_");
    connection.execute("INSERT INTO project_tasks (id, project_id, number, title, status)"
                       " VALUES (?, ?, ?, ?, 'TODO')",
                       task_id, project_id, task_number, title);
    return task_id;
}

std::string free_project_key(Connection& connection, std::string_view company_id,
                             std::string_view name) {
    std::string initials;
    std::string letters;
    bool word_start = true;
    for (const char c : name) {
        const bool alnum = std::isalnum(static_cast<unsigned char>(c)) != 0;
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (alnum && word_start)
            initials += upper;
        if (alnum)
            letters += upper;
        word_start = !alnum;
    }
    std::string base = initials.size() >= 2 ? initials : letters.substr(0, 3);
    if (base.size() < 2)
        base = "PRJ";
    base = base.substr(0, 6);
    std::string key = base;
    for (int suffix = 2; key_taken(connection, company_id, key); ++suffix)
        key = base + std::to_string(suffix);
    return key;
}

projects::ProjectRow insert_project(Connection& connection, std::string_view company_id,
                                    std::string_view space_id, std::string_view key,
                                    std::string_view name) {
    projects::ProjectRow project{random_id("pr_"), std::string(space_id), std::string(key),
                                 std::string(name), std::nullopt};
    connection.execute(
        "INSERT INTO projects (id, company_id, space_id, key, name) VALUES (?, ?, ?, ?, ?)",
        project.id, company_id, space_id, key, name);
    return project;
}

std::optional<std::string> connected_board(Connection& connection, std::string_view project_id) {
    Statement board = connection.prepare("SELECT id FROM scrum_boards WHERE project_id = ?");
    board.bind_all(project_id);
    if (!board.step())
        return std::nullopt;
    return board.text(0);
}

double next_sort_order(Connection& connection, std::string_view board_id,
                       const std::optional<std::string>& sprint_id, std::string_view status) {
    Statement last = connection.prepare(
        "SELECT COALESCE(MAX(sort_order) + 1, 0) FROM scrum_items WHERE board_id = ?"
        " AND sprint_id IS NOT DISTINCT FROM ? AND status = ?");
    last.bind_all(board_id, sprint_id, status);
    last.step();
    return last.real(0);
}

void push_item_change(Connection& connection, std::string_view item_id,
                      const scrum::ItemChange& change) {
    Statement linked = connection.prepare(
        "SELECT t.id FROM scrum_items i JOIN scrum_boards b ON b.id = i.board_id"
        " JOIN project_tasks t ON t.id = i.task_id AND t.project_id = b.project_id"
        " WHERE i.id = ?");
    linked.bind_all(item_id);
    if (!linked.step())
        return;
    const std::string task_id = linked.text(0);
    ColumnUpdate update;
    set_shared_columns(update, change);
    if (change.status)
        update.set("status", task_status_of(*change.status));
    update.run(connection, "project_tasks", task_id);
}

void push_task_change(Connection& connection, std::string_view task_id,
                      const projects::TaskChange& change) {
    Statement linked = connection.prepare(
        "SELECT i.id, i.status FROM project_tasks t"
        " JOIN scrum_boards b ON b.project_id = t.project_id"
        " JOIN scrum_items i ON i.task_id = t.id AND i.board_id = b.id WHERE t.id = ?");
    linked.bind_all(task_id);
    if (!linked.step())
        return;
    const std::string item_id = linked.text(0);
    const std::string item_status = linked.text(1);
    ColumnUpdate update;
    set_shared_columns(update, change);
    if (change.status)
        update.set("status", item_status_of(*change.status, item_status));
    update.run(connection, "scrum_items", item_id);
}

void export_item(Connection& connection, std::string_view item_id, std::string_view project_id) {
    const std::string task_id = insert_task(connection, project_id, "");
    connection.execute(
        "UPDATE project_tasks SET (title, description, status, priority, due_date, assignee_id) ="
        " (SELECT title, description, CASE status WHEN 'BACKLOG' THEN 'TODO' ELSE status END,"
        " priority, due_date, assignee_id FROM scrum_items WHERE id = ?) WHERE id = ?",
        item_id, task_id);
    connection.execute("UPDATE scrum_items SET task_id = ? WHERE id = ?", task_id, item_id);
}

void import_task(Connection& connection, std::string_view task_id, std::string_view board_id) {
    Statement task = connection.prepare("SELECT status FROM project_tasks WHERE id = ?");
    task.bind_all(task_id);
    task.step();
    const std::string task_status = task.text(0);

    // Work under way or done belongs in the sprint that runs (or the next one); open work
    // waits in the backlog.
    std::optional<std::string> sprint_id;
    if (task_status != "TODO") {
        Statement sprint = connection.prepare(
            "SELECT id FROM scrum_sprints WHERE board_id = ? AND status <> 'COMPLETED'"
            " ORDER BY status = 'ACTIVE' DESC, seq LIMIT 1");
        sprint.bind_all(board_id);
        if (sprint.step())
            sprint_id = sprint.text(0);
    }
    const std::string status = sprint_id ? task_status : "BACKLOG";
    const double sort_order = next_sort_order(connection, board_id, sprint_id, status);
    connection.execute(
        "INSERT INTO scrum_items (id, board_id, sprint_id, title, description, status, priority,"
        " due_date, sort_order, assignee_id, task_id)"
        " SELECT ?, ?, ?, title, description, ?, priority, due_date, ?, assignee_id, id"
        " FROM project_tasks WHERE id = ?",
        random_id("si_"), board_id, sprint_id, status, sort_order, task_id);
}

void link_board(Connection& connection, std::string_view board_id, std::string_view project_id) {
    connection.execute("UPDATE scrum_boards SET project_id = ? WHERE id = ?", project_id, board_id);
    connection.execute("UPDATE scrum_items SET task_id = NULL WHERE board_id = ? AND task_id IN"
                       " (SELECT id FROM project_tasks WHERE project_id <> ?)",
                       board_id, project_id);
    connection.execute("UPDATE scrum_items SET task_id = NULL WHERE board_id <> ? AND task_id IN"
                       " (SELECT id FROM project_tasks WHERE project_id = ?)",
                       board_id, project_id);

    std::vector<std::string> items;
    Statement unlinked_items = connection.prepare(
        "SELECT id FROM scrum_items WHERE board_id = ? AND task_id IS NULL ORDER BY seq");
    unlinked_items.bind_all(board_id);
    while (unlinked_items.step())
        items.push_back(unlinked_items.text(0));
    std::vector<std::string> tasks;
    Statement unlinked_tasks = connection.prepare(
        "SELECT t.id FROM project_tasks t WHERE t.project_id = ? AND NOT EXISTS"
        " (SELECT 1 FROM scrum_items i WHERE i.task_id = t.id) ORDER BY t.number");
    unlinked_tasks.bind_all(project_id);
    while (unlinked_tasks.step())
        tasks.push_back(unlinked_tasks.text(0));

    for (const std::string& item : items)
        export_item(connection, item, project_id);
    for (const std::string& task : tasks)
        import_task(connection, task, board_id);
}

} // namespace orvane::server::sql
