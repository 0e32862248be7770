#include "core/monitoring/monitor_periods.h"

#include <charconv>
#include <cstdint>

namespace orvane {

namespace {

std::optional<std::uint32_t> milliseconds(std::string_view text) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 100)
        return std::nullopt;
    return value;
}

} // namespace

std::optional<std::string> monitor_periods_script(std::string_view setting) {
    const auto comma = setting.find(',');
    if (comma == std::string_view::npos)
        return std::nullopt;
    const auto policy = milliseconds(setting.substr(0, comma));
    const auto sample = milliseconds(setting.substr(comma + 1));
    if (!policy || !sample)
        return std::nullopt;
    return "window.__orvaneMonitorPeriods = Object.freeze({policyMs: " + std::to_string(*policy) +
           ", sampleMs: " + std::to_string(*sample) + "});";
}

} // namespace orvane
