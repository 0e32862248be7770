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
    if (!member)
        return member.error();
    if (!*member || !**member)
        return refuse(400, std::string(missing));
    return ***member;
}

} // namespace

Outcome<NewBoard> read_new_board(const nlohmann::json& body) {
    auto name = required(text_change(body, "name", k_board_name), "Give the board a name.");
    if (!name)
        return name.error();
    auto project = id_change(body, "projectId", "The project", Nullable::Yes);
    if (!project)
        return project.error();
    return NewBoard{*name, project->value_or(std::nullopt)};
}

Outcome<ProjectChoice> read_project_choice(const nlohmann::json& body) {
    auto project = id_change(body, "projectId", "The project", Nullable::Yes);
    if (!project)
        return project.error();
    auto space = id_change(body, "newProjectSpaceId", "The space", Nullable::Yes);
    if (!space)
        return space.error();
    ProjectChoice choice{project->value_or(std::nullopt), space->value_or(std::nullopt)};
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
    auto title = required(text_change(body, "title", k_title), "Give the task a name.");
    if (!title)
        return title.error();
    auto status = required(code_change(body, "status", k_item_statuses, "The status", Nullable::No),
                           "Say which status the task starts in.");
    if (!status)
        return status.error();
    auto sprint = id_change(body, "sprintId", "The sprint", Nullable::Yes);
    if (!sprint)
        return sprint.error();
    return NewItem{*title, *status, sprint->value_or(std::nullopt)};
}

Outcome<ItemChange> read_item_change(const nlohmann::json& body) {
    ItemChange change;
    auto title = text_change(body, "title", k_title);
    if (!title)
        return title.error();
    if (*title)
        change.title = **title;
    auto description = text_change(body, "description", k_description);
    if (!description)
        return description.error();
    change.description = *description;
    auto status = code_change(body, "status", k_item_statuses, "The status", Nullable::No);
    if (!status)
        return status.error();
    if (*status)
        change.status = **status;
    auto priority = code_change(body, "priority", k_priorities, "The priority", Nullable::Yes);
    if (!priority)
        return priority.error();
    change.priority = *priority;
    auto due_date = date_change(body, "dueDate", "The due date");
    if (!due_date)
        return due_date.error();
    change.due_date = *due_date;
    auto points = whole_number_change(body, "storyPoints", 0, 1000, "Story points");
    if (!points)
        return points.error();
    change.story_points = *points;
    auto sprint = id_change(body, "sprintId", "The sprint", Nullable::Yes);
    if (!sprint)
        return sprint.error();
    change.sprint_id = *sprint;
    auto assignee = id_change(body, "assigneeId", "The assignee", Nullable::Yes);
    if (!assignee)
        return assignee.error();
    change.assignee_id = *assignee;
    auto sort_order = number_member(body, "sortOrder", "The sort order");
    if (!sort_order)
        return sort_order.error();
    change.sort_order = *sort_order;
    return change;
}

ItemFilter item_filter(const std::optional<std::string_view>& sprint_id) {
    if (!sprint_id || sprint_id->empty())
        return {};
    if (*sprint_id == "backlog")
        return {ItemFilter::Kind::Backlog, {}};
    return {ItemFilter::Kind::Sprint, std::string(*sprint_id)};
}

} // namespace orvane::server::scrum
