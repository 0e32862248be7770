#include "scrum/scrum_json.h"

#include <cmath>

namespace orvane::server::scrum {

namespace {

template <typename T> nlohmann::json or_null(std::optional<T> value) {
    return value ? nlohmann::json(std::move(*value)) : nlohmann::json(nullptr);
}

// Whole sort orders travel as integers (the client numbers columns 0, 1, 2 …).
void write_sort_order(JsonWriter& json, double value) {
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
    json.key("id");
    json.string(item.id);
    json.key("boardId");
    json.string(item.board_id);
    json.key("title");
    json.string(item.title);
    json.key("description");
    json.string_or_null(item.description);
    json.key("status");
    json.string(item.status);
    json.key("priority");
    json.string_or_null(item.priority);
    json.key("dueDate");
    json.string_or_null(item.due_date);
    json.key("storyPoints");
    json.integer_or_null(item.story_points);
    json.key("sortOrder");
    write_sort_order(json, item.sort_order);
    json.key("sprintId");
    json.string_or_null(item.sprint_id);
    json.key("assignee");
    if (item.assignee) {
        json.begin_object();
        json.key("id");
        json.string(item.assignee->id);
        json.key("fullName");
        json.string(item.assignee->full_name);
        json.key("avatarUrl");
        if (item.assignee->avatar_file)
            json.string(file_url(*item.assignee->avatar_file));
        else
            json.null();
        json.end_object();
    } else {
        json.null();
    }
    if (item.ticket) {
        json.key("ticket");
        json.string(*item.ticket);
    }
    json.end_object();
}

nlohmann::json project_options_json(bool available, const ProjectOptions& options) {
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
