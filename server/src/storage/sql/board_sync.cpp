/*
 * Keeps the items of a scrum board and the tasks of its connected project in step. A single change
 * goes through push_item_change or push_task_change, which write it to the linked record, or note
 * the changed columns in `unsynced` while the two sides are apart. link_board connects them: it
 * drops links that lead elsewhere, settles the noted edits, then copies records without a
 * counterpart both ways. scrum_boards.project_id holds the connection and scrum_items.task_id the
 * pairing, which can outlast it. Nothing here begins or commits a transaction, so the caller must
 * hold one around each call.
 */
#include "storage/sql/board_sync.h"

#include "core/random.h"
#include "storage/sql/column_update.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <vector>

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

// The columns that items and tasks share, in the order `shared_values` reads them.
constexpr std::array<std::string_view, 6> k_shared_columns{
    "title", "description", "status", "priority", "due_date", "assignee_id"};

// Serves both ItemChange and TaskChange, which name these members alike. Only the outer optional
// is tested, so clearing a due date (set, with none inside) counts as a change.
template <typename Change> std::vector<std::string> shared_columns_of(const Change& change) {
    std::vector<std::string> columns;
    const auto add = [&](bool named, std::string_view column) {
        if (named)
            columns.emplace_back(column);
    };
    add(change.title.has_value(), "title");
    add(change.description.has_value(), "description");
    add(change.status.has_value(), "status");
    add(change.priority.has_value(), "priority");
    add(change.due_date.has_value(), "due_date");
    add(change.assignee_id.has_value(), "assignee_id");
    return columns;
}

// The shared columns listed in an `unsynced` value; anything else in it is ignored.
std::vector<std::string> unsynced_columns(std::string_view listed) {
    std::vector<std::string> columns;
    for (const std::string_view column : k_shared_columns) {
        // Compares whole entries between commas. In `title,status` the entries end at 5 and 12;
        // after the last, `start` becomes 13, past the size, which ends the loop. Capping `end` at
        // the size handles the entry with no comma after it.
        for (std::size_t start = 0; start <= listed.size();) {
            const std::size_t end = std::min(listed.find(',', start), listed.size());
            if (listed.substr(start, end - start) == column) {
                columns.emplace_back(column);
                break;
            }
            start = end + 1;
        }
    }
    return columns;
}

// Adds `columns` to the unsynced list of the row `id` of `table`, when `still_linked` (a
// query of that row's unsynced value) finds the row linked to a record on the other side.
void remember_unsynced(Connection& connection, std::string_view still_linked,
                       std::string_view table, std::string_view id,
                       const std::vector<std::string>& columns) {
    Statement row = connection.prepare(still_linked);
    row.bind_all(id);
    if (!row.step() || columns.empty())
        return;
    std::vector<std::string> listed = unsynced_columns(row.text(0));
    listed.insert(listed.end(), columns.begin(), columns.end());
    std::string joined;
    // Walking the fixed list instead of `listed` drops duplicates and keeps one order: a stored
    // `status` joined by title and status becomes `title,status`.
    for (const std::string_view column : k_shared_columns) {
        if (std::find(listed.begin(), listed.end(), column) == listed.end())
            continue;
        joined += joined.empty() ? "" : ",";
        joined += column;
    }
    connection.execute("UPDATE " + std::string(table) + " SET unsynced = ? WHERE id = ?", joined,
                       id);
}

// The sprint that runs on the board, or else the next one planned.
std::optional<std::string> open_sprint(Connection& connection, std::string_view board_id) {
    // True sorts above false, so DESC puts an ACTIVE sprint first; failing that, the lowest seq
    // wins.
    Statement sprint = connection.prepare(
        "SELECT id FROM scrum_sprints WHERE board_id = ? AND status <> 'COMPLETED'"
        " ORDER BY status = 'ACTIVE' DESC, seq LIMIT 1");
    sprint.bind_all(board_id);
    if (!sprint.step())
        return std::nullopt;
    return sprint.text(0);
}

// A backlog item whose task was started or finished in Projects moves to the open sprint,
// where work under way belongs; without one it stays in the backlog with that status.
void follow_status_into_sprint(Connection& connection, std::string_view item_id) {
    // This reads the stored status, so callers must write the new status before calling. An item
    // already in a sprint is left where it is.
    Statement item = connection.prepare(
        "SELECT board_id, status FROM scrum_items WHERE id = ? AND sprint_id IS NULL"
        " AND status IN ('IN_PROGRESS', 'DONE')");
    item.bind_all(item_id);
    if (!item.step())
        return;
    // Both values are copied out before the loop below steps past the row.
    const std::string board_id = item.text(0);
    const std::string status = item.text(1);
    while (item.step()) {
    }
    const auto sprint_id = open_sprint(connection, board_id);
    if (!sprint_id)
        return;
    // The item goes last among those of its status in the sprint.
    connection.execute("UPDATE scrum_items SET sprint_id = ?, sort_order = ? WHERE id = ?",
                       *sprint_id, next_sort_order(connection, board_id, sprint_id, status),
                       item_id);
}

// Copies the named shared columns of one linked record to the other; statuses are mapped
// between the board's and the project's sets.
void copy_columns(Connection& connection, std::string_view from_table, std::string_view from_id,
                  std::string_view to_table, std::string_view to_id,
                  const std::vector<std::string>& columns) {
    if (columns.empty())
        return;
    // The select list must keep the order of k_shared_columns, because values and column names are
    // paired by index: values[2] is the status. Both ids must name existing rows.
    Statement source =
        connection.prepare("SELECT title, description, status, priority, due_date, assignee_id"
                           " FROM " +
                           std::string(from_table) + " WHERE id = ?");
    source.bind_all(from_id);
    source.step();
    std::vector<std::optional<std::string>> values;
    for (int column = 0; column < static_cast<int>(k_shared_columns.size()); ++column)
        values.push_back(source.optional_text(column));
    while (source.step()) {
    }
    Statement target =
        connection.prepare("SELECT status FROM " + std::string(to_table) + " WHERE id = ?");
    target.bind_all(to_id);
    target.step();
    const std::string target_status = target.text(0);
    while (target.step()) {
    }

    const bool to_item = to_table == "scrum_items";
    ColumnUpdate update;
    for (std::size_t index = 0; index < k_shared_columns.size(); ++index) {
        const std::string_view column = k_shared_columns[index];
        if (std::find(columns.begin(), columns.end(), column) == columns.end())
            continue;
        if (column == "status")
            update.set(column, to_item ? item_status_of(*values[index], target_status)
                                       : task_status_of(*values[index]));
        else
            update.set(column, values[index]);
    }
    update.run(connection, to_table, to_id);
}

// Carries across the edits each side made while the board and the project were apart. A
// field edited on both sides takes the board's value.
void reconcile_linked(Connection& connection, std::string_view board_id,
                      std::string_view project_id) {
    struct Pair {
        std::string item_id, item_unsynced, task_id, task_unsynced;
    };
    // The pairs are collected first because the loop below updates the same tables the query
    // reads.
    std::vector<Pair> pairs;
    Statement linked = connection.prepare(
        "SELECT i.id, i.unsynced, t.id, t.unsynced FROM scrum_items i"
        " JOIN project_tasks t ON t.id = i.task_id WHERE i.board_id = ? AND t.project_id = ?"
        " AND (i.unsynced <> '' OR t.unsynced <> '') ORDER BY i.seq");
    linked.bind_all(board_id, project_id);
    while (linked.step())
        pairs.push_back({linked.text(0), linked.text(1), linked.text(2), linked.text(3)});

    for (const Pair& pair : pairs) {
        // With `title,status` noted on the item and `status,priority` on the task, title and
        // status go to the task and only priority comes back. Leaving out the board's columns is
        // what lets its value win.
        const std::vector<std::string> from_board = unsynced_columns(pair.item_unsynced);
        std::vector<std::string> from_project;
        for (const std::string& column : unsynced_columns(pair.task_unsynced))
            if (std::find(from_board.begin(), from_board.end(), column) == from_board.end())
                from_project.push_back(column);
        copy_columns(connection, "scrum_items", pair.item_id, "project_tasks", pair.task_id,
                     from_board);
        copy_columns(connection, "project_tasks", pair.task_id, "scrum_items", pair.item_id,
                     from_project);
        // Runs after both copies, when the item has its final status.
        follow_status_into_sprint(connection, pair.item_id);
    }
    // The lists are cleared for the whole board and project, not just the pairs above. Left in
    // place, they would be replayed at the next connection and could overwrite newer values.
    connection.execute("UPDATE scrum_items SET unsynced = '' WHERE board_id = ?", board_id);
    connection.execute("UPDATE project_tasks SET unsynced = '' WHERE project_id = ?", project_id);
}

bool key_taken(Connection& connection, std::string_view company_id, std::string_view key) {
    Statement taken = connection.prepare("SELECT 1 FROM projects WHERE company_id = ? AND key = ?");
    taken.bind_all(company_id, key);
    return taken.step();
}

} // namespace

// `table` becomes part of the SQL text, since a placeholder can stand only for a value. It must be
// a table name fixed in code, with id and company_id columns. A record of another company gives
// the same false as a missing one.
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

// Prefers the initials of the words, then the first three letters or digits, then PRJ. `Web site
// redesign` gives WSR, `Mobile` has one initial and gives MOB, and `X` is too short both ways and
// gives PRJ. Any character that is not a letter or digit ends a word, so `Web-shop` gives WS.
std::string free_project_key(Connection& connection, std::string_view company_id,
                             std::string_view name) {
    std::string initials;
    std::string letters;
    bool word_start = true;
    for (const char c : name) {
        // The casts matter: passing a negative char to isalnum or toupper is undefined, and bytes
        // outside ASCII can be negative.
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
    // Suffixes start at 2, so a taken WSR leads to WSR2, then WSR3. The cut to six characters
    // comes before the suffix, so a full key can be longer.
    std::string key = base;
    for (int suffix = 2; key_taken(connection, company_id, key); ++suffix)
        key = base + std::to_string(suffix);
    return key;
}

// The returned row is built from the arguments, not read back. Its board is none, because
// connecting is a separate step made by link_board. The key is written as given, so the caller
// picks a free one first.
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

// Gives the place after the last item of the group: orders 0, 1 and 2.5 give 3.5. MAX over no rows
// is null, which COALESCE turns into 0 for an empty group. IS NOT DISTINCT FROM lets a null sprint
// match the backlog, where `=` would match nothing.
double next_sort_order(Connection& connection, std::string_view board_id,
                       const std::optional<std::string>& sprint_id, std::string_view status) {
    Statement last = connection.prepare(
        "SELECT COALESCE(MAX(sort_order) + 1, 0) FROM scrum_items WHERE board_id = ?"
        " AND sprint_id IS NOT DISTINCT FROM ? AND status = ?");
    last.bind_all(board_id, sprint_id, status);
    last.step();
    return last.real(0);
}

// The link counts only when the item's task belongs to the project its board is connected to now;
// a task_id kept from an earlier connection does not pass the join.
void push_item_change(Connection& connection, std::string_view item_id,
                      const scrum::ItemChange& change) {
    Statement linked = connection.prepare(
        "SELECT t.id FROM scrum_items i JOIN scrum_boards b ON b.id = i.board_id"
        " JOIN project_tasks t ON t.id = i.task_id AND t.project_id = b.project_id"
        " WHERE i.id = ?");
    linked.bind_all(item_id);
    if (!linked.step()) {
        // The item may still be paired with a task while the board is disconnected. Its changed
        // columns are then noted for reconcile_linked; an item without a task has nothing to note,
        // as export_item copies it whole.
        remember_unsynced(connection,
                          "SELECT unsynced FROM scrum_items WHERE id = ? AND task_id IS NOT NULL",
                          "scrum_items", item_id, shared_columns_of(change));
        return;
    }
    const std::string task_id = linked.text(0);
    ColumnUpdate update;
    set_shared_columns(update, change);
    // The status is set apart from the other shared columns because it must be mapped first.
    if (change.status)
        update.set("status", task_status_of(*change.status));
    update.run(connection, "project_tasks", task_id);
}

// The mirror of push_item_change, with two differences: the item's present status takes part in
// the mapping, and a task that was started or finished can move its item into a sprint.
void push_task_change(Connection& connection, std::string_view task_id,
                      const projects::TaskChange& change) {
    Statement linked = connection.prepare(
        "SELECT i.id, i.status FROM project_tasks t"
        " JOIN scrum_boards b ON b.project_id = t.project_id"
        " JOIN scrum_items i ON i.task_id = t.id AND i.board_id = b.id WHERE t.id = ?");
    linked.bind_all(task_id);
    if (!linked.step()) {
        // The link is stored on the item, so the task counts as paired when some item names it,
        // whichever board that item is on.
        remember_unsynced(connection,
                          "SELECT t.unsynced FROM project_tasks t WHERE t.id = ? AND EXISTS"
                          " (SELECT 1 FROM scrum_items i WHERE i.task_id = t.id)",
                          "project_tasks", task_id, shared_columns_of(change));
        return;
    }
    const std::string item_id = linked.text(0);
    const std::string item_status = linked.text(1);
    ColumnUpdate update;
    set_shared_columns(update, change);
    if (change.status)
        update.set("status", item_status_of(*change.status, item_status));
    update.run(connection, "scrum_items", item_id);
    // Must follow the update, as it decides by the status just written.
    follow_status_into_sprint(connection, item_id);
}

// Makes a task from an item that has none and pairs the two. The CASE repeats the rule of
// task_status_of in SQL, so the two must change together.
void export_item(Connection& connection, std::string_view item_id, std::string_view project_id) {
    // Called for the id and the number; the title and status it writes are replaced by the UPDATE
    // below.
    const std::string task_id = insert_task(connection, project_id, "");
    connection.execute(
        "UPDATE project_tasks SET (title, description, status, priority, due_date, assignee_id) ="
        " (SELECT title, description, CASE status WHEN 'BACKLOG' THEN 'TODO' ELSE status END,"
        " priority, due_date, assignee_id FROM scrum_items WHERE id = ?) WHERE id = ?",
        item_id, task_id);
    connection.execute("UPDATE scrum_items SET task_id = ? WHERE id = ?", task_id, item_id);
}

// Makes an item from a task that has none. The last selected column, the task's own id, fills
// task_id, so the pair is linked from the start.
void import_task(Connection& connection, std::string_view task_id, std::string_view board_id) {
    Statement task = connection.prepare("SELECT status FROM project_tasks WHERE id = ?");
    task.bind_all(task_id);
    task.step();
    const std::string task_status = task.text(0);

    // Work under way or done belongs in the sprint that runs (or the next one); open work
    // waits in the backlog.
    const std::optional<std::string> sprint_id =
        task_status == "TODO" ? std::nullopt : open_sprint(connection, board_id);
    // Without a sprint the item enters as BACKLOG whatever the task's status: a DONE task on a
    // board with no open sprint becomes a BACKLOG item, and the task itself is not changed.
    const std::string status = sprint_id ? task_status : "BACKLOG";
    const double sort_order = next_sort_order(connection, board_id, sprint_id, status);
    connection.execute(
        "INSERT INTO scrum_items (id, board_id, sprint_id, title, description, status, priority,"
        " due_date, sort_order, assignee_id, task_id)"
        " SELECT ?, ?, ?, title, description, ?, priority, due_date, ?, assignee_id, id"
        " FROM project_tasks WHERE id = ?",
        random_id("si_"), board_id, sprint_id, status, sort_order, task_id);
}

// The order of steps matters. Links that cross to another project or another board are cut first,
// so that the records they leave alone count as unlinked below and get a new counterpart.
void link_board(Connection& connection, std::string_view board_id, std::string_view project_id) {
    connection.execute("UPDATE scrum_boards SET project_id = ? WHERE id = ?", project_id, board_id);
    connection.execute("UPDATE scrum_items SET task_id = NULL WHERE board_id = ? AND task_id IN"
                       " (SELECT id FROM project_tasks WHERE project_id <> ?)",
                       board_id, project_id);
    connection.execute("UPDATE scrum_items SET task_id = NULL WHERE board_id <> ? AND task_id IN"
                       " (SELECT id FROM project_tasks WHERE project_id = ?)",
                       board_id, project_id);
    // Runs before the copying, while the only pairs left are those kept from an earlier
    // connection; new copies already agree and need no settling.
    reconcile_linked(connection, board_id, project_id);

    // Both lists are read in full before the loops below write to the tables they come from.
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

    // Items go in order of seq, so their new task numbers rise in that order. Tasks then go by
    // number, so those landing in the same sprint and status keep that order on the board.
    for (const std::string& item : items)
        export_item(connection, item, project_id);
    for (const std::string& task : tasks)
        import_task(connection, task, board_id);
}

} // namespace orvane::server::sql
