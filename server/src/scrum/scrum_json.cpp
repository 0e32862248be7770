/*
 * Turns scrum rows into JSON in two ways. Boards, sprints and project options are built as json
 * values, while items are streamed member by member into a JsonWriter. For the streamed form the
 * order of calls is the output: a key must be followed by its value, and each object that is begun
 * must be ended.
 */
#include "scrum/scrum_json.h"

#include <cmath>

namespace orvane::server::scrum {

namespace {

// The optional is taken by value so that its content can be moved into the json; a caller that
// passes a row's field still keeps it, because the parameter is a copy.
template <typename T> nlohmann::json or_null(std::optional<T> value) {
    return value ? nlohmann::json(std::move(*value)) : nlohmann::json(nullptr);
}

// Whole sort orders travel as integers (the client numbers columns 0, 1, 2 …).
void write_sort_order(JsonWriter& json, double value) {
    // 2.0 is written as 2 and 1.5 stays a fraction. The limit lies just under 2^53, about
    // 9.007e15, up to which a double holds whole numbers exactly, and it also keeps the cast
    // within int64 range. NaN fails the first test and infinity the second, so neither is cast.
    if (std::floor(value) == value && std::fabs(value) < 9e15)
        json.integer(static_cast<std::int64_t>(value));
    else
        json.number(value);
}

} // namespace

nlohmann::json board_json(const BoardRow& board) {
    nlohmann::json project = nullptr;
    if (board.project)
        project = {
            {"id", board.project->id}, {"key", board.project->key}, {"name", board.project->name}};
    return {{"id", board.id}, {"name", board.name}, {"project", project}};
}

nlohmann::json sprint_json(const SprintRow& sprint) {
    return {{"id", sprint.id},
            {"boardId", sprint.board_id},
            {"name", sprint.name},
            {"status", sprint.status},
            {"startDate", or_null(sprint.start_date)},
            {"endDate", or_null(sprint.end_date)}};
}

void write_item(JsonWriter& json, const ItemRow& item, const FileUrl& file_url) {
    json.begin_object();
    json.member("id", item.id);
    json.member("boardId", item.board_id);
    json.member("title", item.title);
    json.member("description", item.description);
    json.member("status", item.status);
    json.member("priority", item.priority);
    json.member("dueDate", item.due_date);
    json.member("storyPoints", item.story_points);
    json.key("sortOrder");
    write_sort_order(json, item.sort_order);
    json.member("sprintId", item.sprint_id);
    json.key("assignee");
    if (item.assignee) {
        // file_url is called only when the assignee has an avatar file; otherwise the URL stays
        // empty.
        const std::optional<std::string> avatar_url =
            item.assignee->avatar_file ? std::optional(file_url(*item.assignee->avatar_file))
                                       : std::nullopt;
        json.begin_object();
        json.member("id", item.assignee->id);
        json.member("fullName", item.assignee->full_name);
        json.member("avatarUrl", avatar_url);
        json.end_object();
    } else {
        json.null();
    }
    // An item without a ticket gets no "ticket" key at all, unlike the assignee, which is written
    // as null.
    if (item.ticket)
        json.member("ticket", *item.ticket);
    json.end_object();
}

nlohmann::json project_options_json(bool available, const ProjectOptions& options) {
    // Started as an array because a default json is null: a company with no projects must yield []
    // here. The same holds for the spaces below. `available` is only reported and does not empty
    // either list.
    nlohmann::json projects = nlohmann::json::array();
    for (const ProjectOption& project : options.projects)
        projects.push_back({{"id", project.id},
                            {"key", project.key},
                            {"name", project.name},
                            {"boardId", or_null(project.board_id)}});
    nlohmann::json spaces = nlohmann::json::array();
    for (const SpaceOption& space : options.spaces)
        spaces.push_back({{"id", space.id}, {"name", space.name}});
    return {{"available", available}, {"projects", projects}, {"spaces", spaces}};
}

} // namespace orvane::server::scrum
