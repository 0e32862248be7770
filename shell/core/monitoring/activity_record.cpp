#include "core/monitoring/activity_record.h"

namespace orvane {

nlohmann::ordered_json to_json(const ActivityRecord& record) {
    const auto text_or_null = [](const std::optional<std::string>& text) {
        return text ? nlohmann::ordered_json(*text) : nlohmann::ordered_json(nullptr);
    };
    nlohmann::ordered_json json;
    json["activeApp"] = text_or_null(record.active_app);
    json["windowTitle"] = text_or_null(record.window_title);
    json["idleSeconds"] = record.idle_seconds;
    return json;
}

} // namespace orvane
