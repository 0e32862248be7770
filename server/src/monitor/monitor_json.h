#pragma once

#include "storage/monitor_store.h"

#include <nlohmann/json.hpp>

namespace orvane::server {

nlohmann::json sample_json(const StoredSample& stored);
nlohmann::json consent_json(const Consent& consent);

} // namespace orvane::server
