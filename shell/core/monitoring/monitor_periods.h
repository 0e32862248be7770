#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// End-to-end tests shorten the monitoring agent's periods with a setting "policyMs,sampleMs"
// (ORVANE_MONITOR_PERIODS_MS), which only builds other than Release read. The page script
// that hands them to the agent; nothing for a setting that is not two whole numbers of at
// least 100.
std::optional<std::string> monitor_periods_script(std::string_view setting);

} // namespace orvane
