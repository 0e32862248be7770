/*
 * Answers scrum board, sprint and item requests from SQL tables, keeping each company to its own
 * rows. A public method passes a lambda to the database's read or write, and the lambda looks up
 * the target row together with the company id before it touches anything by bare id. Refusals come
 * back as a ScrumMiss, decided before the first INSERT, UPDATE or DELETE. Sprints and items are
 * matched to a company through their board, so their lookups join scrum_boards. The shared column
 * lists and the read functions depend on each other by column position. Boards may be linked to a
 * project, and item changes are then passed on to its tasks.
 */
#include "storage/sql/sql_scrum_store.h"

#include "core/random.h"
#include "storage/sql/board_sync.h"
#include "storage/sql/checked_transaction.h"
#include "storage/sql/column_update.h"

namespace orvane::server::sql {

using namespace scrum;

namespace {

// What a lambda body returns: a value, or the ScrumMiss that refused the request. The answering()
// wrapper adapts it to what the database's read and write take.
template <typename T> using Checked = common::Result<T, ScrumMiss>;

// Column order is fixed by read_board. The LEFT JOIN keeps boards without a project, whose last
// three columns are then NULL. The trailing space matters because sql() adds no separator.
constexpr std::string_view k_board_columns =
    "SELECT b.id, b.name, p.id, p.key, p.name FROM scrum_boards b"
    " LEFT JOIN projects p ON p.id = b.project_id ";

// Column order is fixed by read_sprint. A sprint row has no company here, so a caller either joins
// scrum_boards, as find_sprint does, or has already checked the board, as sprints() does.
constexpr std::string_view k_sprint_columns =
    "SELECT s.id, s.board_id, s.name, s.status, s.start_date, s.end_date FROM scrum_sprints s ";

// The ticket shows only while the board is connected to the task's project.
constexpr std::string_view k_item_columns =
    "SELECT i.id, i.board_id, i.title, i.description, i.status, i.priority, i.due_date,"
    " i.story_points, i.sort_order, i.sprint_id, u.id, u.full_name, u.avatar_file,"
    " p.key || '-' || t.number"
    " FROM scrum_items i JOIN scrum_boards b ON b.id = i.board_id"
    " LEFT JOIN users u ON u.id = i.assignee_id"
    " LEFT JOIN project_tasks t ON t.id = i.task_id AND t.project_id = b.project_id"
    " LEFT JOIN projects p ON p.id = t.project_id ";

// Joins the two parts as they are, so columns must end with a space. The rest may start with WHERE
// or with a further JOIN, since every column list ends inside its FROM clause.
std::string sql(std::string_view columns, std::string_view rest) {
    return std::string(columns) + std::string(rest);
}

BoardRow read_board(const Statement& row) {
    BoardRow board{row.text(0), row.text(1), std::nullopt};
    // Column 2 is the id from the joined project, so NULL means that no project row matched and
    // the key and name must not be read.
    if (!row.is_null(2))
        board.project = ProjectLink{row.text(2), row.text(3), row.text(4)};
    return board;
}

// Both dates stay empty until set; create_sprint inserts neither, and set_sprint_status fills them
// in.
SprintRow read_sprint(const Statement& row) {
    return SprintRow{row.text(0), row.text(1),          row.text(2),
                     row.text(3), row.optional_text(4), row.optional_text(5)};
}

// Fields are filled in declaration order, so the empty assignee holds its place between columns 9
// and 13. Column 13 is the ticket: key "AB" and number 12 give "AB-12". In SQL, joining text with
// NULL gives NULL, so an item without a matching task has no ticket.
ItemRow read_item(const Statement& row) {
    ItemRow item{row.text(0), row.text(1),          row.text(2),          row.optional_text(3),
                 row.text(4), row.optional_text(5), row.optional_text(6), row.optional_integer(7),
                 row.real(8), row.optional_text(9), std::nullopt,         row.optional_text(13)};
    // Tests the joined user's id, not the item's assignee_id, so an assignee whose user row is
    // missing reads as unassigned.
    if (!row.is_null(10))
        item.assignee = Assignee{row.text(10), row.text(11), row.optional_text(12)};
    return item;
}

// Gives nothing both for an unknown id and for a board of another company, so callers answer the
// two cases alike. The ids are bound in the order of the WHERE clause, which is the reverse of the
// parameters.
std::optional<BoardRow> find_board(Connection& connection, std::string_view company_id,
                                   std::string_view board_id) {
    Statement row = connection.prepare(sql(k_board_columns, "WHERE b.id = ? AND b.company_id = ?"));
    row.bind_all(board_id, company_id);
    if (!row.step())
        return std::nullopt;
    return read_board(row);
}

// Reaches the company through the sprint's board. It doesn't check which board that is; callers
// that need a certain board compare board_id themselves.
std::optional<SprintRow> find_sprint(Connection& connection, std::string_view company_id,
                                     std::string_view sprint_id) {
    Statement row = connection.prepare(
        sql(k_sprint_columns,
            "JOIN scrum_boards b ON b.id = s.board_id WHERE s.id = ? AND b.company_id = ?"));
    row.bind_all(sprint_id, company_id);
    if (!row.step())
        return std::nullopt;
    return read_sprint(row);
}

// The join to the board is already part of k_item_columns, so the WHERE clause can test the
// company directly.
std::optional<ItemRow> find_item(Connection& connection, std::string_view company_id,
                                 std::string_view item_id) {
    Statement row = connection.prepare(sql(k_item_columns, "WHERE i.id = ? AND b.company_id = ?"));
    row.bind_all(item_id, company_id);
    if (!row.step())
        return std::nullopt;
    return read_item(row);
}

// A project of the company that no other board is connected to.
Checked<void> connectable(Connection& connection, std::string_view company_id,
                          std::string_view project_id, std::string_view board_id) {
    // Ownership comes first, so a project of another company is reported as not found and never as
    // taken.
    if (!owned_by_company(connection, "projects", company_id, project_id))
        return ScrumMiss::ProjectNotFound;
    auto board = connected_board(connection, project_id);
    // The board's own link doesn't count as taken, which lets connect() repeat an existing
    // connection without an error.
    if (board && *board != board_id)
        return ScrumMiss::ProjectTaken;
    return {};
}

} // namespace

// A company without boards gets an empty list, not an error, and the company id itself isn't
// checked.
Outcome<std::vector<BoardRow>> SqlScrumStore::boards(std::string_view company_id) {
    return m_database.read("scrum boards", [&](Connection& connection) {
        std::vector<BoardRow> boards;
        Statement rows =
            connection.prepare(sql(k_board_columns, "WHERE b.company_id = ? ORDER BY b.seq"));
        rows.bind_all(company_id);
        while (rows.step())
            boards.push_back(read_board(rows));
        return Outcome<std::vector<BoardRow>>(std::move(boards));
    });
}

ScrumAnswer<BoardRow> SqlScrumStore::create_board(std::string_view company_id,
                                                  std::string_view name,
                                                  const std::optional<std::string>& project_id) {
    return m_database.write(
        "create board", answering([&](Connection& connection) -> Checked<BoardRow> {
            // The id is made before the checks because connectable() compares it with the board
            // already linked. A fresh id matches none, so any linked board blocks the project.
            const std::string board_id = random_id("sb_");
            if (project_id) {
                if (auto allowed = connectable(connection, company_id, *project_id, board_id);
                    !allowed)
                    return allowed.error();
            }
            // The row goes in without its project; link_board() makes the connection afterwards,
            // once there is a board row to link.
            connection.execute("INSERT INTO scrum_boards (id, company_id, name) VALUES (?, ?, ?)",
                               board_id, company_id, name);
            if (project_id)
                link_board(connection, board_id, *project_id);
            // Read back on the same connection to include the project's key and name. The
            // dereference relies on the row inserted above with this company id.
            return *find_board(connection, company_id, board_id);
        }));
}

ScrumAnswer<void> SqlScrumStore::delete_board(std::string_view company_id,
                                              std::string_view board_id) {
    return m_database.write(
        "delete board", answering([&](Connection& connection) -> Checked<void> {
            // The deletes below match on board_id alone, so this lookup is what stops one company
            // from deleting another's board.
            if (!find_board(connection, company_id, board_id))
                return ScrumMiss::BoardNotFound;
            // Items go before the sprints and the board they refer to, so no step leaves a row
            // pointing at a deleted one. None of these statements names the project or its tasks.
            connection.execute("DELETE FROM scrum_items WHERE board_id = ?", board_id);
            connection.execute("DELETE FROM scrum_sprints WHERE board_id = ?", board_id);
            connection.execute("DELETE FROM scrum_boards WHERE id = ?", board_id);
            return {};
        }));
}

// Links the board to an existing project, or to a new one named after the board when the choice
// has no project_id.
ScrumAnswer<BoardRow> SqlScrumStore::connect(std::string_view company_id, std::string_view board_id,
                                             const ProjectChoice& choice) {
    return m_database.write(
        "connect board", answering([&](Connection& connection) -> Checked<BoardRow> {
            auto board = find_board(connection, company_id, board_id);
            if (!board)
                return ScrumMiss::BoardNotFound;
            // An empty optional differs from every string, so a connected board also refuses a new
            // project. With the board on "p1", choosing "p1" passes, while "p2" or no id gives
            // BoardConnected.
            if (board->project && board->project->id != choice.project_id)
                return ScrumMiss::BoardConnected;
            std::string project_id;
            if (choice.project_id) {
                if (auto allowed =
                        connectable(connection, company_id, *choice.project_id, board_id);
                    !allowed)
                    return allowed.error();
                project_id = *choice.project_id;
            } else {
                // Read without a test: a choice without project_id must carry
                // new_project_space_id.
                const std::string& space_id = *choice.new_project_space_id;
                if (!owned_by_company(connection, "project_spaces", company_id, space_id))
                    return ScrumMiss::SpaceNotFound;
                // The key is worked out from the board's name before the insert, and the same name
                // is given to the project.
                const std::string key = free_project_key(connection, company_id, board->name);
                project_id = insert_project(connection, company_id, space_id, key, board->name).id;
            }
            // Runs for both kinds of choice, and again when the board was already on this project.
            link_board(connection, board_id, project_id);
            return *find_board(connection, company_id, board_id);
        }));
}

ScrumAnswer<BoardRow> SqlScrumStore::disconnect(std::string_view company_id,
                                                std::string_view board_id) {
    return m_database.write(
        "disconnect board", answering([&](Connection& connection) -> Checked<BoardRow> {
            if (!find_board(connection, company_id, board_id))
                return ScrumMiss::BoardNotFound;
            // The items keep their task_id. Their tickets vanish all the same, because the item
            // query needs the task's project to equal the board's, and nothing equals NULL. For
            // the same reason delete_item leaves those tasks alone from now on.
            connection.execute("UPDATE scrum_boards SET project_id = NULL WHERE id = ?", board_id);
            return *find_board(connection, company_id, board_id);
        }));
}

// Lists what a board can be connected to: the company's projects, and the spaces where a new
// project could go.
Outcome<ProjectOptions> SqlScrumStore::project_options(std::string_view company_id) {
    return m_database.read("project options", [&](Connection& connection) {
        ProjectOptions options;
        // Projects without a board are kept, with an empty fourth value; a filled one names the
        // board that holds the project. One row per project relies on the one-board rule in
        // connectable(). Names sort without regard to ASCII case, and seq settles ties.
        Statement projects = connection.prepare(
            "SELECT p.id, p.key, p.name, b.id FROM projects p"
            " LEFT JOIN scrum_boards b ON b.project_id = p.id WHERE p.company_id = ?"
            " ORDER BY lower(p.name), p.seq");
        projects.bind_all(company_id);
        while (projects.step())
            options.projects.push_back(ProjectOption{projects.text(0), projects.text(1),
                                                     projects.text(2), projects.optional_text(3)});
        Statement spaces = connection.prepare(
            "SELECT id, name FROM project_spaces WHERE company_id = ? ORDER BY seq");
        spaces.bind_all(company_id);
        while (spaces.step())
            options.spaces.push_back(SpaceOption{spaces.text(0), spaces.text(1)});
        return Outcome<ProjectOptions>(std::move(options));
    });
}

ScrumAnswer<std::vector<SprintRow>> SqlScrumStore::sprints(std::string_view company_id,
                                                           std::string_view board_id) {
    return m_database.read(
        "sprints", answering([&](Connection& connection) -> Checked<std::vector<SprintRow>> {
            // Tells an unknown board from one without sprints, which gives an empty list. It also
            // covers the company check that the query below leaves out.
            if (!find_board(connection, company_id, board_id))
                return ScrumMiss::BoardNotFound;
            std::vector<SprintRow> sprints;
            Statement rows =
                connection.prepare(sql(k_sprint_columns, "WHERE s.board_id = ? ORDER BY s.seq"));
            rows.bind_all(board_id);
            while (rows.step())
                sprints.push_back(read_sprint(rows));
            return sprints;
        }));
}

ScrumAnswer<SprintRow> SqlScrumStore::create_sprint(std::string_view company_id,
                                                    std::string_view board_id,
                                                    std::string_view name) {
    return m_database.write(
        "create sprint", answering([&](Connection& connection) -> Checked<SprintRow> {
            if (!find_board(connection, company_id, board_id))
                return ScrumMiss::BoardNotFound;
            // This row is returned as built, without a read back, so it must agree with the
            // INSERT: status PLANNED and both dates left out.
            SprintRow sprint{random_id("ss_"), std::string(board_id), std::string(name),
                             "PLANNED",        std::nullopt,          std::nullopt};
            connection.execute(
                "INSERT INTO scrum_sprints (id, board_id, name, status) VALUES (?, ?, ?, ?)",
                sprint.id, board_id, name, sprint.status);
            return sprint;
        }));
}

// Moves a sprint forward from PLANNED to ACTIVE to COMPLETED, one step at a time, and stamps the
// date that belongs to the step.
ScrumAnswer<SprintRow> SqlScrumStore::set_sprint_status(std::string_view company_id,
                                                        std::string_view sprint_id,
                                                        std::string_view status,
                                                        std::string_view now) {
    return m_database.write(
        "sprint status", answering([&](Connection& connection) -> Checked<SprintRow> {
            auto sprint = find_sprint(connection, company_id, sprint_id);
            if (!sprint)
                return ScrumMiss::SprintNotFound;
            // Asking for the current status succeeds without a write, so a repeated request is
            // harmless and the dates stay as they were.
            if (sprint->status == status)
                return *sprint;
            if (status == "ACTIVE" && sprint->status == "PLANNED") {
                // A board may have one active sprint at a time. The sprint being started is still
                // PLANNED, so it can't find itself here.
                Statement active = connection.prepare(
                    "SELECT 1 FROM scrum_sprints WHERE board_id = ? AND status = 'ACTIVE'");
                active.bind_all(sprint->board_id);
                if (active.step())
                    return ScrumMiss::SprintActive;
                // COALESCE keeps a start date that is already set and uses now just where the
                // column is NULL.
                connection.execute("UPDATE scrum_sprints SET status = 'ACTIVE',"
                                   " start_date = COALESCE(start_date, ?) WHERE id = ?",
                                   now, sprint_id);
            } else if (status == "COMPLETED" && sprint->status == "ACTIVE") {
                // The end date follows the same rule. Items of the sprint aren't touched, so
                // unfinished ones stay in it.
                connection.execute("UPDATE scrum_sprints SET status = 'COMPLETED',"
                                   " end_date = COALESCE(end_date, ?) WHERE id = ?",
                                   now, sprint_id);
            } else {
                // Takes every other pair, such as PLANNED to COMPLETED, COMPLETED back to ACTIVE,
                // or an unknown status text.
                return ScrumMiss::SprintStepRefused;
            }
            return *find_sprint(connection, company_id, sprint_id);
        }));
}

ScrumAnswer<std::vector<ItemRow>> SqlScrumStore::items(std::string_view company_id,
                                                       std::string_view board_id,
                                                       const ItemFilter& filter) {
    return m_database.read(
        "items", answering([&](Connection& connection) -> Checked<std::vector<ItemRow>> {
            if (!find_board(connection, company_id, board_id))
                return ScrumMiss::BoardNotFound;
            // Parameters are numbered because ?2 exists just for the Sprint filter. Ids are bound
            // and never pasted into the text; a kind other than Backlog or Sprint lists the whole
            // board.
            std::string where = "WHERE i.board_id = ?1";
            if (filter.kind == ItemFilter::Kind::Backlog)
                where += " AND i.sprint_id IS NULL";
            if (filter.kind == ItemFilter::Kind::Sprint) {
                auto sprint = find_sprint(connection, company_id, filter.sprint_id);
                // A sprint of another board counts as not found, even within the same company,
                // instead of giving an empty list.
                if (!sprint || sprint->board_id != board_id)
                    return ScrumMiss::SprintNotFound;
                where += " AND i.sprint_id = ?2";
            }
            Statement rows =
                connection.prepare(sql(k_item_columns, where + " ORDER BY i.sort_order, i.seq"));
            rows.bind(1, board_id);
            // Must use the same condition as the clause that added ?2, or the bindings no longer
            // fit the statement.
            if (filter.kind == ItemFilter::Kind::Sprint)
                rows.bind(2, filter.sprint_id);
            std::vector<ItemRow> items;
            while (rows.step())
                items.push_back(read_item(rows));
            return items;
        }));
}

ScrumAnswer<ItemRow> SqlScrumStore::create_item(std::string_view company_id,
                                                std::string_view board_id, const NewItem& item) {
    return m_database.write(
        "create item", answering([&](Connection& connection) -> Checked<ItemRow> {
            auto board = find_board(connection, company_id, board_id);
            if (!board)
                return ScrumMiss::BoardNotFound;
            // An item without a sprint goes to the backlog, which is the set of items whose
            // sprint_id is NULL.
            if (item.sprint_id) {
                auto sprint = find_sprint(connection, company_id, *item.sprint_id);
                if (!sprint || sprint->board_id != board_id)
                    return ScrumMiss::SprintOfAnotherBoard;
            }
            const std::string item_id = random_id("si_");
            // The arguments are evaluated before the statement runs, so next_sort_order() looks at
            // the items of this board, sprint and status without the new one.
            connection.execute("INSERT INTO scrum_items (id, board_id, sprint_id, title, status,"
                               " sort_order) VALUES (?, ?, ?, ?, ?, ?)",
                               item_id, board_id, item.sprint_id, item.title, item.status,
                               next_sort_order(connection, board_id, item.sprint_id, item.status));
            // Comes after the INSERT because export_item() is given just the ids, and before the
            // read back so that the answer can include the ticket.
            if (board->project)
                export_item(connection, item_id, board->project->id);
            return *find_item(connection, company_id, item_id);
        }));
}

ScrumAnswer<ItemRow> SqlScrumStore::update_item(std::string_view company_id,
                                                std::string_view item_id,
                                                const ItemChange& change) {
    return m_database.write(
        "update item", answering([&](Connection& connection) -> Checked<ItemRow> {
            auto item = find_item(connection, company_id, item_id);
            if (!item)
                return ScrumMiss::ItemNotFound;
            // The optional is nested: an empty outer one leaves the sprint alone, an empty inner
            // one takes the item out of its sprint, and a value names the new sprint. Just the
            // last case has a sprint to check, and it must be on the item's own board.
            if (change.sprint_id && *change.sprint_id) {
                auto sprint = find_sprint(connection, company_id, **change.sprint_id);
                if (!sprint || sprint->board_id != item->board_id)
                    return ScrumMiss::SprintOfAnotherBoard;
            }
            // Nested in the same way, so clearing the assignee needs no check, while a named user
            // must belong to the company.
            if (change.assignee_id && *change.assignee_id &&
                !owned_by_company(connection, "users", company_id, **change.assignee_id))
                return ScrumMiss::AssigneeOutsideCompany;

            // Gathers the columns first and writes them together in run(), so fields absent from
            // the change keep their stored values.
            ColumnUpdate update;
            set_shared_columns(update, change);
            if (change.status)
                update.set("status", *change.status);
            if (change.story_points)
                update.set("story_points", *change.story_points);
            // Passes on the inner optional, empty or not. Unlike create_item, a move to another
            // sprint or status works out no new sort_order here; the change has to bring one.
            if (change.sprint_id)
                update.set("sprint_id", *change.sprint_id);
            if (change.sort_order)
                update.set("sort_order", *change.sort_order);
            update.run(connection, "scrum_items", item_id);
            // Runs after the item's own update and before the read back, so the answer reflects
            // both steps.
            push_item_change(connection, item_id, change);
            return *find_item(connection, company_id, item_id);
        }));
}

ScrumAnswer<void> SqlScrumStore::delete_item(std::string_view company_id,
                                             std::string_view item_id) {
    return m_database.write(
        "delete item", answering([&](Connection& connection) -> Checked<void> {
            // Both deletes below go by item id alone, so the company has to be checked here.
            if (!find_item(connection, company_id, item_id))
                return ScrumMiss::ItemNotFound;
            // While connected, the project loses the task too.
            connection.execute(
                "DELETE FROM project_tasks WHERE id = (SELECT t.id FROM scrum_items i"
                " JOIN scrum_boards b ON b.id = i.board_id"
                " JOIN project_tasks t ON t.id = i.task_id AND t.project_id = b.project_id"
                " WHERE i.id = ?)",
                item_id);
            // Must come last, since the statement above finds the task through this row's task_id.
            // For an unconnected board that subquery finds nothing, and just the item goes.
            connection.execute("DELETE FROM scrum_items WHERE id = ?", item_id);
            return {};
        }));
}

} // namespace orvane::server::sql
