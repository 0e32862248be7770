#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace orvane {

// What the user is doing: the front application, its window title and the idle time.
struct ActivityRecord {
    std::optional<std::string> active_app;
    std::optional<std::string> window_title;
    std::uint64_t idle_seconds = 0;
};

// {"activeApp", "windowTitle", "idleSeconds"} in that order; absent texts are null.
nlohmann::ordered_json to_json(const ActivityRecord& record);

} // namespace orvane
