#include "commands/monitoring.h"

#include "core/monitoring/activity_sampler.h"
#include "core/windows/indicator_placement.h"

#include <nlohmann/json.hpp>

namespace orvane {

namespace {

constexpr std::string_view k_monitor_label = "monitor";

} // namespace

ActivityRecord collect_activity(Platform& platform) {
    ActivityRecord record;
    platform.read_activity([&record](ActivitySource& source) { record = sample_activity(source); });
    return record;
}

Result<void> set_monitoring(Platform& platform, bool active) {
    Window* indicator = platform.window(k_monitor_label);
    if (!indicator)
        return fail("indicator window missing");
    if (!active)
        return indicator->hide();
    auto primary = platform.primary_monitor();
    if (!primary)
        return primary.error();
    if (*primary) {
        auto size = indicator->outer_size();
        if (!size)
            return size.error();
        if (auto moved = indicator->set_position(indicator_position(**primary, *size)); !moved)
            return moved;
    }
    return indicator->show();
}

Result<void> flash_indicator(Platform& platform) {
    Window* indicator = platform.window(k_monitor_label);
    if (!indicator)
        return fail("window 'monitor' not found");
    indicator->emit("monitor:flash", nullptr);
    return {};
}

} // namespace orvane
