#include "projects/projects_requests.h"

#include "http/body_members.h"

#include <array>
#include <cctype>

namespace orvane::server::projects {

namespace {

constexpr std::array<std::string_view, 3> k_statuses = {"TODO", "IN_PROGRESS", "DONE"};
constexpr std::array<std::string_view, 4> k_priorities = {"URGENT", "HIGH", "MEDIUM", "LOW"};

constexpr TextRule k_name{"The name", 120};
constexpr TextRule k_title{"The task name", 300};
constexpr TextRule k_description{"The description", 20000, Nullable::Yes};

Outcome<std::string> required_text(const nlohmann::json& body, std::string_view key,
                                   const TextRule& rule, std::string_view missing) {
    auto text = text_change(body, key, rule);
    if (!text)
        return text.error();
    if (!*text || !**text)
        return refuse(400, std::string(missing));
    return ***text;
}

bool is_project_key(std::string_view key) {
    if (key.size() < 2 || key.size() > 10 || !std::isupper(static_cast<unsigned char>(key[0])))
        return false;
    for (const char c : key)
        if (!std::isupper(static_cast<unsigned char>(c)) &&
            !std::isdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

} // namespace

Outcome<std::string> read_space_name(const nlohmann::json& body) {
    return required_text(body, "name", k_name, "Give the space a name.");
}

Outcome<NewProject> read_new_project(const nlohmann::json& body) {
    auto name = required_text(body, "name", k_name, "Give the project a name.");
    if (!name)
        return name.error();
    auto key = body.find("key");
    if (key == body.end() || key->is_null())
        return NewProject{*name, ""};
    if (!key->is_string() || !is_project_key(key->get_ref<const std::string&>()))
        return refuse(400, "A project key is 2 to 10 capital letters and digits, starting with a "
                           "letter.");
    return NewProject{*name, key->get<std::string>()};
}

Outcome<std::string> read_task_title(const nlohmann::json& body) {
    return required_text(body, "title", k_title, "Give the task a name.");
}

Outcome<TaskChange> read_task_change(const nlohmann::json& body) {
    TaskChange change;
    auto title = text_change(body, "title", k_title);
    if (!title)
        return title.error();
    if (*title)
        change.title = **title;
    auto description = text_change(body, "description", k_description);
    if (!description)
        return description.error();
    change.description = *description;
    auto status = code_change(body, "status", k_statuses, "The status", Nullable::No);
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
    auto assignee = id_change(body, "assigneeId", "The assignee", Nullable::Yes);
    if (!assignee)
        return assignee.error();
    change.assignee_id = *assignee;
    return change;
}

} // namespace orvane::server::projects
