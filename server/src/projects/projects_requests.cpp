/*
 * Reads the JSON bodies of project requests into the values that the project routes hand to the
 * store. A creating request must carry its name or title, while a task change may carry any subset
 * of members. The member readers yield two nested optionals: the outer one is empty when the
 * member is absent, the inner one when it is null. The first member that fails ends the read with
 * its refusal.
 */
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

// A wrong value keeps the refusal of text_change; an absent or null member gets the sentence in
// `missing`. The three stars unwrap the outcome, then the change, then its value, so both
// optionals must be checked first.
Outcome<std::string> required_text(const nlohmann::json& body, std::string_view key,
                                   const TextRule& rule, std::string_view missing) {
    ORVANE_TRY(text, text_change(body, key, rule));
    if (!*text || !**text)
        return refuse(400, std::string(missing));
    return ***text;
}

bool is_project_key(std::string_view key) {
    // The length test comes first, so key[0] exists. The casts matter because std::isupper and
    // std::isdigit are undefined for negative char values. "AB1" passes; "A" is too short and
    // "1AB" starts with a digit.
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
    ORVANE_TRY(name, required_text(body, "name", k_name, "Give the project a name."));
    auto key = body.find("key");
    // Absent and null both leave the key empty. A key sent as "" is a string of length 0, so it is
    // refused below instead.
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
    ORVANE_TRY(title, text_change(body, "title", k_title));
    if (*title)
        change.title = **title;
    ORVANE_TRY(description, text_change(body, "description", k_description));
    // The whole change is copied, not just its value, so a null from the client stays distinct
    // from an absent member.
    change.description = *description;
    ORVANE_TRY(status, code_change(body, "status", k_statuses, "The status", Nullable::No));
    if (*status)
        change.status = **status;
    ORVANE_TRY(priority,
               code_change(body, "priority", k_priorities, "The priority", Nullable::Yes));
    change.priority = *priority;
    ORVANE_TRY(due_date, date_change(body, "dueDate", "The due date"));
    change.due_date = *due_date;
    ORVANE_TRY(assignee, id_change(body, "assigneeId", "The assignee", Nullable::Yes));
    change.assignee_id = *assignee;
    return change;
}

} // namespace orvane::server::projects
