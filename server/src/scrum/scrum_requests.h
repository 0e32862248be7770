#pragma once

#include "core/outcome.h"
#include "storage/scrum_store.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace orvane::server::scrum {

// What each scrum request body must hold; anything else is refused with 400 and a sentence.

struct NewBoard {
    std::string name;
    std::optional<std::string> project_id;
};

Outcome<NewBoard> read_new_board(const nlohmann::json& body);
// Exactly one of `projectId` and `newProjectSpaceId`.
Outcome<ProjectChoice> read_project_choice(const nlohmann::json& body);
Outcome<std::string> read_sprint_name(const nlohmann::json& body);
Outcome<std::string> read_sprint_status(const nlohmann::json& body);
Outcome<NewItem> read_new_item(const nlohmann::json& body);
Outcome<ItemChange> read_item_change(const nlohmann::json& body);

// The `sprintId` query of the item list: `backlog`, a sprint id, or none for every item.
ItemFilter item_filter(const std::optional<std::string_view>& sprint_id);

} // namespace orvane::server::scrum
