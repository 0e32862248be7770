#pragma once

#include "http/json_writer.h"
#include "storage/file_store.h"
#include "storage/scrum_store.h"

#include <nlohmann/json.hpp>

namespace orvane::server::scrum {

nlohmann::json board_json(const BoardRow& board);
nlohmann::json sprint_json(const SprintRow& sprint);
// A board lists a thousand items at a time, so an item is written straight as text.
void write_item(JsonWriter& json, const ItemRow& item, const FileUrl& file_url);
nlohmann::json project_options_json(bool available, const ProjectOptions& options);

} // namespace orvane::server::scrum
