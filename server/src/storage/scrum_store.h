#pragma once

#include "core/outcome.h"
#include "core/store_answer.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::server::scrum {

// The project a board is connected to.
struct ProjectLink {
    std::string id;
    std::string key;
    std::string name;
};

struct BoardRow {
    std::string id;
    std::string name;
    std::optional<ProjectLink> project;
};

struct SprintRow {
    std::string id;
    std::string board_id;
    std::string name;
    std::string status;
    std::optional<std::string> start_date;
    std::optional<std::string> end_date;
};

struct Assignee {
    std::string id;
    std::string full_name;
    std::optional<std::string> avatar_file;
};

struct ItemRow {
    std::string id;
    std::string board_id;
    std::string title;
    std::optional<std::string> description;
    std::string status;
    std::optional<std::string> priority;
    std::optional<std::string> due_date;
    std::optional<std::int64_t> story_points;
    double sort_order = 0;
    std::optional<std::string> sprint_id;
    std::optional<Assignee> assignee;
    // The key of the synced project task, while the board is connected.
    std::optional<std::string> ticket;
};

// A change to an item: each member set is written, the inner optional being the new value
// (none meaning null).
struct ItemChange {
    std::optional<std::string> title;
    std::optional<std::optional<std::string>> description;
    std::optional<std::string> status;
    std::optional<std::optional<std::string>> priority;
    std::optional<std::optional<std::string>> due_date;
    std::optional<std::optional<std::int64_t>> story_points;
    std::optional<std::optional<std::string>> sprint_id;
    std::optional<std::optional<std::string>> assignee_id;
    std::optional<double> sort_order;
};

struct NewItem {
    std::string title;
    std::string status;
    std::optional<std::string> sprint_id;
};

// Which items of a board to list.
struct ItemFilter {
    enum class Kind { All, Backlog, Sprint } kind = Kind::All;
    std::string sprint_id;
};

struct ProjectChoice {
    std::optional<std::string> project_id;
    std::optional<std::string> new_project_space_id;
};

struct ProjectOption {
    std::string id;
    std::string key;
    std::string name;
    std::optional<std::string> board_id;
};

struct SpaceOption {
    std::string id;
    std::string name;
};

struct ProjectOptions {
    std::vector<ProjectOption> projects;
    std::vector<SpaceOption> spaces;
};

// What the data did not allow. The store checks each inside the transaction that depends on
// it; the scrum service decides what a person is told.
enum class ScrumMiss {
    BoardNotFound,
    SprintNotFound,
    ItemNotFound,
    ProjectNotFound,
    SpaceNotFound,
    // The project is connected to another board.
    ProjectTaken,
    // The board is connected to another project.
    BoardConnected,
    // Another sprint of the board is active.
    SprintActive,
    // Only PLANNED moves to ACTIVE and only ACTIVE to COMPLETED.
    SprintStepRefused,
    SprintOfAnotherBoard,
    AssigneeOutsideCompany,
};

template <typename T> using ScrumAnswer = StoreAnswer<T, ScrumMiss>;

// A company's boards, sprints and items. Every method is one transaction and sees only the
// given company: a record of another company is missing. While a board is connected to a
// project, every change here reaches the project's tasks in the same transaction.
class ScrumStore {
  public:
    virtual ~ScrumStore() = default;

    virtual Outcome<std::vector<BoardRow>> boards(std::string_view company_id) = 0;
    // ProjectNotFound, or ProjectTaken for a project connected to another board.
    virtual ScrumAnswer<BoardRow> create_board(std::string_view company_id, std::string_view name,
                                               const std::optional<std::string>& project_id) = 0;
    // Deletes the board with its sprints and items.
    virtual ScrumAnswer<void> delete_board(std::string_view company_id,
                                           std::string_view board_id) = 0;
    // Links the board to an existing project or to a new one made from the board; the
    // unlinked tasks and items of each side are copied to the other.
    virtual ScrumAnswer<BoardRow> connect(std::string_view company_id, std::string_view board_id,
                                          const ProjectChoice& choice) = 0;
    // Ends the sync; both sides keep every record.
    virtual ScrumAnswer<BoardRow> disconnect(std::string_view company_id,
                                             std::string_view board_id) = 0;
    virtual Outcome<ProjectOptions> project_options(std::string_view company_id) = 0;

    virtual ScrumAnswer<std::vector<SprintRow>> sprints(std::string_view company_id,
                                                        std::string_view board_id) = 0;
    virtual ScrumAnswer<SprintRow> create_sprint(std::string_view company_id,
                                                 std::string_view board_id,
                                                 std::string_view name) = 0;
    // Moves a sprint on: PLANNED to ACTIVE (one active sprint per board) and ACTIVE to
    // COMPLETED, stamping the start or the end with `now`; a move to its own status changes
    // nothing.
    virtual ScrumAnswer<SprintRow> set_sprint_status(std::string_view company_id,
                                                     std::string_view sprint_id,
                                                     std::string_view status,
                                                     std::string_view now) = 0;

    // Items by `sortOrder`; a sprint of another board is SprintNotFound.
    virtual ScrumAnswer<std::vector<ItemRow>>
    items(std::string_view company_id, std::string_view board_id, const ItemFilter& filter) = 0;
    // Added after the last item of its status in its sprint or the backlog.
    virtual ScrumAnswer<ItemRow> create_item(std::string_view company_id, std::string_view board_id,
                                             const NewItem& item) = 0;
    virtual ScrumAnswer<ItemRow> update_item(std::string_view company_id, std::string_view item_id,
                                             const ItemChange& change) = 0;
    virtual ScrumAnswer<void> delete_item(std::string_view company_id,
                                          std::string_view item_id) = 0;
};

} // namespace orvane::server::scrum
