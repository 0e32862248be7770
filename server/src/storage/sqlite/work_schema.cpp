#include "storage/sqlite/work_schema.h"

namespace orvane::server::sqlite {

namespace {

// `next_number` numbers a project's tasks (WEB-1, WEB-2 …) without reusing numbers.
constexpr std::string_view k_projects = R"sql(
CREATE TABLE project_spaces (
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  id TEXT NOT NULL UNIQUE,
  company_id TEXT NOT NULL REFERENCES companies(id),
  name TEXT NOT NULL
);
CREATE TABLE projects (
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  id TEXT NOT NULL UNIQUE,
  company_id TEXT NOT NULL REFERENCES companies(id),
  space_id TEXT NOT NULL REFERENCES project_spaces(id),
  key TEXT NOT NULL,
  name TEXT NOT NULL,
  next_number INTEGER NOT NULL DEFAULT 1,
  UNIQUE (company_id, key)
);
CREATE TABLE project_tasks (
  id TEXT PRIMARY KEY,
  project_id TEXT NOT NULL REFERENCES projects(id) ON DELETE CASCADE,
  number INTEGER NOT NULL,
  title TEXT NOT NULL,
  description TEXT,
  status TEXT NOT NULL CHECK (status IN ('TODO', 'IN_PROGRESS', 'DONE')),
  priority TEXT,
  due_date TEXT,
  assignee_id TEXT REFERENCES users(id) ON DELETE SET NULL,
  UNIQUE (project_id, number)
);
)sql";

// An item keeps its link to a project task after the board is disconnected, so that
// connecting again to the same project does not copy anything twice; the ticket shows only
// while the board is connected to that project.
constexpr std::string_view k_scrum = R"sql(
CREATE TABLE scrum_boards (
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  id TEXT NOT NULL UNIQUE,
  company_id TEXT NOT NULL REFERENCES companies(id),
  name TEXT NOT NULL,
  project_id TEXT UNIQUE REFERENCES projects(id) ON DELETE SET NULL
);
CREATE INDEX scrum_boards_by_company ON scrum_boards (company_id, seq);
CREATE TABLE scrum_sprints (
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  id TEXT NOT NULL UNIQUE,
  board_id TEXT NOT NULL REFERENCES scrum_boards(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  status TEXT NOT NULL CHECK (status IN ('PLANNED', 'ACTIVE', 'COMPLETED')),
  start_date TEXT,
  end_date TEXT
);
CREATE INDEX scrum_sprints_by_board ON scrum_sprints (board_id, seq);
CREATE TABLE scrum_items (
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  id TEXT NOT NULL UNIQUE,
  board_id TEXT NOT NULL REFERENCES scrum_boards(id) ON DELETE CASCADE,
  sprint_id TEXT REFERENCES scrum_sprints(id) ON DELETE SET NULL,
  title TEXT NOT NULL,
  description TEXT,
  status TEXT NOT NULL CHECK (status IN ('BACKLOG', 'TODO', 'IN_PROGRESS', 'DONE')),
  priority TEXT,
  due_date TEXT,
  story_points INTEGER,
  sort_order REAL NOT NULL,
  assignee_id TEXT REFERENCES users(id) ON DELETE SET NULL,
  task_id TEXT UNIQUE REFERENCES project_tasks(id) ON DELETE SET NULL
);
CREATE INDEX scrum_items_by_view ON scrum_items (board_id, sprint_id, sort_order);
)sql";

// The shared fields (by column name, comma separated) edited while the board and the
// project were apart; connecting them again carries those edits across.
constexpr std::string_view k_project_unsynced =
    "ALTER TABLE project_tasks ADD COLUMN unsynced TEXT NOT NULL DEFAULT ''";
constexpr std::string_view k_scrum_unsynced =
    "ALTER TABLE scrum_items ADD COLUMN unsynced TEXT NOT NULL DEFAULT ''";

} // namespace

std::vector<Migration> projects_migrations() {
    return {{"projects", 1, k_projects}, {"projects", 2, k_project_unsynced}};
}

std::vector<Migration> scrum_migrations() {
    return {{"scrum", 1, k_scrum}, {"scrum", 2, k_scrum_unsynced}};
}

} // namespace orvane::server::sqlite
