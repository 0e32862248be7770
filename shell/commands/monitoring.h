#pragma once

#include "core/monitoring/activity_record.h"
#include "platform/platform.h"

namespace orvane {

// One activity reading of the desktop; never fails.
ActivityRecord collect_activity(Platform& platform);

// Shows the indicator centred at the top of the primary monitor's work area, or hides it.
// A missing indicator window fails with "indicator window missing"; windowing failures fail
// with the windowing layer's text.
Result<void> set_monitoring(Platform& platform, bool active);

// Sends `monitor:flash` to the indicator's page.
Result<void> flash_indicator(Platform& platform);

} // namespace orvane
