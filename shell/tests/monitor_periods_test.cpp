/*
 * Checks that a "policy,sample" setting turns into a script defining a frozen object on the page's
 * window, and that a malformed setting yields no script.
 */
#include "core/monitoring/monitor_periods.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(MonitorPeriods, TwoWholeNumbersBecomeThePageScript) {
    EXPECT_EQ(monitor_periods_script("2000,500"),
              "window.__orvaneMonitorPeriods = Object.freeze({policyMs: 2000, sampleMs: 500});");
}

// Being numeric is not enough: 99 is refused as a sample period where 500 passes, and 99999999999
// exceeds 32 bits.
TEST(MonitorPeriods, AnythingElseIsIgnored) {
    for (const char* setting : {"", "2000", "2000,", ",500", "2000,99", "2e3,500", "-1,500",
                                "2000,500,1", "2000;alert(1),500", "99999999999,500"})
        EXPECT_EQ(monitor_periods_script(setting), std::nullopt) << setting;
}

} // namespace
} // namespace orvane
