#include "scrum/scrum_json.h"

#include <cmath>

namespace orvane::server::scrum {

namespace {

template <typename T> nlohmann::json or_null(std::optional<T> value) {
    return value ? nlohmann::json(std::move(*value)) : nlohmann::json(nullptr);
}

// Whole sort orders travel as integers (the client numbers columns 0, 1, 2 …).
nlohmann::json sort_order_json(double value) {
    if (std::floor(value) == value && std::fabs(value) < 9e15)
        return static_cast<std::int64_t>(value);
    return value;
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

// A board lists a thousand of these at a time: members are set one by one, which costs far
// less than building each object from nested brace lists, and the texts are moved in.
nlohmann::json item_json(ItemRow item, const FileUrl& file_url) {
    nlohmann::json assignee = nullptr;
    if (item.assignee) {
        assignee = nlohmann::json::object();
        assignee["id"] = std::move(item.assignee->id);
        assignee["fullName"] = std::move(item.assignee->full_name);
        assignee["avatarUrl"] = item.assignee->avatar_file
                                    ? nlohmann::json(file_url(*item.assignee->avatar_file))
                                    : nlohmann::json(nullptr);
    }
    nlohmann::json json = nlohmann::json::object();
    json["id"] = std::move(item.id);
    json["boardId"] = std::move(item.board_id);
    json["title"] = std::move(item.title);
    json["description"] = or_null(std::move(item.description));
    json["status"] = std::move(item.status);
    json["priority"] = or_null(std::move(item.priority));
    json["dueDate"] = or_null(std::move(item.due_date));
    json["storyPoints"] = or_null(item.story_points);
    json["sortOrder"] = sort_order_json(item.sort_order);
    json["sprintId"] = or_null(std::move(item.sprint_id));
    json["assignee"] = std::move(assignee);
    if (item.ticket)
        json["ticket"] = std::move(*item.ticket);
    return json;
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
