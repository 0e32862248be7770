/*
 * Reads scrum request bodies and the item list's sprint query into the types that the scrum store
 * takes. The readers for members check one value each and return it as two nested optionals, the
 * outer for a member that is present and the inner for one that is not null. Creating readers
 * collapse or insist on those levels, while the item change keeps them where null has its own
 * meaning. Reading stops at the first refusal.
 */
#include "scrum/scrum_requests.h"

#include "http/body_members.h"

#include <array>

namespace orvane::server::scrum {

namespace {

constexpr std::array<std::string_view, 4> k_item_statuses = {"BACKLOG", "TODO", "IN_PROGRESS",
                                                             "DONE"};
constexpr std::array<std::string_view, 4> k_priorities = {"URGENT", "HIGH", "MEDIUM", "LOW"};
constexpr std::array<std::string_view, 3> k_sprint_statuses = {"PLANNED", "ACTIVE", "COMPLETED"};

constexpr TextRule k_board_name{"The board name", 120};
constexpr TextRule k_sprint_name{"The sprint name", 120};
constexpr TextRule k_title{"The task name", 300};
constexpr TextRule k_description{"The description", 20000, Nullable::Yes};

// A member every request of its kind carries.
template <typename T> Outcome<T> required(Outcome<Change<T>> member, std::string_view missing) {
    // The error of the member's own check goes first, so a badly formed name is reported as such
    // and not as missing.
    if (!member)
        return member.error();
    // Absent and null are refused alike. Both levels must be checked before the triple dereference
    // below, which unwraps the outcome, the change and the value.
    if (!*member || !**member)
        return refuse(400, std::string(missing));
    return ***member;
}

} // namespace

Outcome<NewBoard> read_new_board(const nlohmann::json& body) {
    ORVANE_TRY(name, required(text_change(body, "name", k_board_name), "Give the board a name."));
    ORVANE_TRY(project, id_change(body, "projectId", "The project", Nullable::Yes));
    // value_or flattens the two levels: an absent projectId and a null one both mean a board
    // without a project.
    return NewBoard{*name, project->value_or(std::nullopt)};
}

Outcome<ProjectChoice> read_project_choice(const nlohmann::json& body) {
    ORVANE_TRY(project, id_change(body, "projectId", "The project", Nullable::Yes));
    ORVANE_TRY(space, id_change(body, "newProjectSpaceId", "The space", Nullable::Yes));
    ProjectChoice choice{project->value_or(std::nullopt), space->value_or(std::nullopt)};
    // Equal answers mean both ids were given or neither was. With only projectId set the test
    // compares true with false and passes; with both set it compares true with true and refuses. A
    // null id counts as not given, so a client may send both keys with one of them null.
    if (choice.project_id.has_value() == choice.new_project_space_id.has_value())
        return refuse(400, "Choose either a project or a space for a new project.");
    return choice;
}

Outcome<std::string> read_sprint_name(const nlohmann::json& body) {
    return required(text_change(body, "name", k_sprint_name), "Give the sprint a name.");
}

Outcome<std::string> read_sprint_status(const nlohmann::json& body) {
    return required(
        code_change(body, "status", k_sprint_statuses, "The sprint status", Nullable::No),
        "Say which status the sprint moves to.");
}

Outcome<NewItem> read_new_item(const nlohmann::json& body) {
    ORVANE_TRY(title, required(text_change(body, "title", k_title), "Give the task a name."));
    // There is no default status: a new item must name one of the four item statuses, whereas its
    // sprint may be absent or null.
    ORVANE_TRY(status,
               required(code_change(body, "status", k_item_statuses, "The status", Nullable::No),
                        "Say which status the task starts in."));
    ORVANE_TRY(sprint, id_change(body, "sprintId", "The sprint", Nullable::Yes));
    return NewItem{*title, *status, sprint->value_or(std::nullopt)};
}

Outcome<ItemChange> read_item_change(const nlohmann::json& body) {
    ItemChange change;
    ORVANE_TRY(title, text_change(body, "title", k_title));
    // Title and status cannot be cleared, so they are copied only when present, one level
    // unwrapped. The nullable members below are copied whole, which keeps null apart from absent:
    // {"sprintId": null} gives a change holding no value, and {} gives no change.
    if (*title)
        change.title = **title;
    ORVANE_TRY(description, text_change(body, "description", k_description));
    change.description = *description;
    ORVANE_TRY(status, code_change(body, "status", k_item_statuses, "The status", Nullable::No));
    if (*status)
        change.status = **status;
    ORVANE_TRY(priority,
               code_change(body, "priority", k_priorities, "The priority", Nullable::Yes));
    change.priority = *priority;
    ORVANE_TRY(due_date, date_change(body, "dueDate", "The due date"));
    change.due_date = *due_date;
    ORVANE_TRY(points, whole_number_change(body, "storyPoints", 0, 1000, "Story points"));
    change.story_points = *points;
    ORVANE_TRY(sprint, id_change(body, "sprintId", "The sprint", Nullable::Yes));
    change.sprint_id = *sprint;
    ORVANE_TRY(assignee, id_change(body, "assigneeId", "The assignee", Nullable::Yes));
    change.assignee_id = *assignee;
    ORVANE_TRY(sort_order, number_member(body, "sortOrder", "The sort order"));
    change.sort_order = *sort_order;
    return change;
}

ItemFilter item_filter(const std::optional<std::string_view>& sprint_id) {
    // `?sprintId=` with nothing after it is treated like a missing query and gives the default
    // filter.
    if (!sprint_id || sprint_id->empty())
        return {};
    // The match is exact and case-sensitive, so "Backlog" would be taken for a sprint id.
    if (*sprint_id == "backlog")
        return {ItemFilter::Kind::Backlog, {}};
    // The id is copied into a string, so the filter does not depend on the text behind the
    // caller's view.
    return {ItemFilter::Kind::Sprint, std::string(*sprint_id)};
}

} // namespace orvane::server::scrum
