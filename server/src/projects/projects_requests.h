#pragma once

#include "core/outcome.h"
#include "storage/projects_store.h"

#include <nlohmann/json.hpp>
#include <string>

namespace orvane::server::projects {

struct NewProject {
    std::string name;
    // Empty when the service is to choose one from the name.
    std::string key;
};

Outcome<std::string> read_space_name(const nlohmann::json& body);
// `key`, when given, is 2 to 10 capital letters and digits, starting with a letter.
Outcome<NewProject> read_new_project(const nlohmann::json& body);
Outcome<std::string> read_task_title(const nlohmann::json& body);
Outcome<TaskChange> read_task_change(const nlohmann::json& body);

} // namespace orvane::server::projects
