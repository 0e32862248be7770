/*
 * Checks how a host name becomes a device label: the name followed by the system in brackets, or
 * "device" when the name is empty or not valid UTF-8. The table drives device_label_text directly,
 * while the last test goes through device_label and a fake platform, covering the step that
 * fetches the host name.
 */
#include "commands/device_label.h"
#include "core/lifecycle/device_label.h"

#include "support/fake_platform.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

struct LabelCase {
    const char* name;
    std::string host;
    std::string expected;
};

class DeviceLabel : public ::testing::TestWithParam<LabelCase> {};

TEST_P(DeviceLabel, NamesHostAndSystem) {
    EXPECT_EQ(device_label_text(GetParam().host), GetParam().expected);
}

// One bad sequence discards the whole name, not just the bad bytes. The last three rows are
// well-shaped but forbidden UTF-8: C0 AF is an overlong slash, ED A0 80 is U+D800, and F4 90 80 80
// is U+110000.
INSTANTIATE_TEST_SUITE_P(
    Hosts, DeviceLabel,
    ::testing::Values(LabelCase{"Plain", "workstation", "workstation (linux)"},
                      LabelCase{"Utf8", "b\xc3\xbcro", "b\xc3\xbcro (linux)"},
                      LabelCase{"Empty", "", "device (linux)"},
                      LabelCase{"InvalidByte", "host\xff", "device (linux)"},
                      LabelCase{"TruncatedSequence", "h\xc3", "device (linux)"},
                      LabelCase{"OverlongSlash", "a\xc0\xaf", "device (linux)"},
                      LabelCase{"Surrogate", "a\xed\xa0\x80", "device (linux)"},
                      LabelCase{"AboveUnicode", "a\xf4\x90\x80\x80", "device (linux)"}),
    [](const auto& info) { return info.param.name; });

TEST(DeviceLabelCommand, ReadsThePlatformHostName) {
    testing::FakePlatform platform;
    platform.host = "laptop";
    EXPECT_EQ(device_label(platform), "laptop (linux)");
}

} // namespace
} // namespace orvane
