#pragma once

#include "storage/projects_store.h"
#include "storage/scrum_store.h"
#include "storage/sql/column_update.h"
#include "storage/sql/database.h"

#include <string_view>

namespace orvane::server::sql {

// Keeps a connected board and its project in step, inside the caller's transaction. The
// fields both sides have travel: title, description, status, priority, due date and
// assignee. Story points stay on the board. A project task has no backlog: an item in
// BACKLOG is a task in TODO, and a TODO task leaves its item in the backlog.

// Sets the fields a change names that items and tasks both have, copied as they are.
template <typename Change> void set_shared_columns(ColumnUpdate& update, const Change& change) {
    if (change.title)
        update.set("title", *change.title);
    if (change.description)
        update.set("description", *change.description);
    if (change.priority)
        update.set("priority", *change.priority);
    if (change.due_date)
        update.set("due_date", *change.due_date);
    if (change.assignee_id)
        update.set("assignee_id", *change.assignee_id);
}

// Whether the row `id` of `table` (a table with a company_id column) is the company's.
bool owned_by_company(Connection& connection, std::string_view table, std::string_view company_id,
                      std::string_view id);

// Stores a new TODO task with the project's next number; gives its id.
std::string insert_task(Connection& connection, std::string_view project_id,
                        std::string_view title);

// Copies the changed fields of an item to its project task, if the board is connected.
void push_item_change(Connection& connection, std::string_view item_id,
                      const scrum::ItemChange& change);

// Copies the changed fields of a task to its board item, if the project is connected.
void push_task_change(Connection& connection, std::string_view task_id,
                      const projects::TaskChange& change);

// A new item of a connected board becomes a new task of its project.
void export_item(Connection& connection, std::string_view item_id, std::string_view project_id);

// A new task of a connected project becomes a new item of its board.
void import_task(Connection& connection, std::string_view task_id, std::string_view board_id);

// Connects the board to the project: links from items to tasks of other projects are
// dropped, then every unlinked item becomes a task and every unlinked task an item.
void link_board(Connection& connection, std::string_view board_id, std::string_view project_id);

// The board connected to the project, if any.
std::optional<std::string> connected_board(Connection& connection, std::string_view project_id);

// The next free sort order of a status in a sprint (or the backlog) of a board.
double next_sort_order(Connection& connection, std::string_view board_id,
                       const std::optional<std::string>& sprint_id, std::string_view status);

// A project key not yet taken in the company, made from `name`: the initials of its words,
// or the first letters of a single word, upper case, with a number added when taken.
std::string free_project_key(Connection& connection, std::string_view company_id,
                             std::string_view name);

// Stores a new project; the caller has checked the space and the key.
projects::ProjectRow insert_project(Connection& connection, std::string_view company_id,
                                    std::string_view space_id, std::string_view key,
                                    std::string_view name);

} // namespace orvane::server::sql
