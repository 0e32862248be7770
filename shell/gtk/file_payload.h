#pragma once

#include "core/downloads/dropped_files.h"

#include <vector>

#include <nlohmann/json.hpp>

namespace orvane::gtk {

// Files as a page receives them: [{name, type, data}], the type guessed from the name and
// the bytes (empty when unknown, as a browser leaves it) and the bytes in base64.
nlohmann::json files_payload(const std::vector<DroppedFile>& files);

} // namespace orvane::gtk
