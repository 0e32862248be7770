#include "core/autostart_entry.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

struct ExecCase {
    const char* program;
    const char* exec;
};

class DesktopExec : public ::testing::TestWithParam<ExecCase> {};

TEST_P(DesktopExec, QuotesThePathAsOneArgument) {
    EXPECT_EQ(desktop_exec_argument(GetParam().program), GetParam().exec);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, DesktopExec,
    ::testing::Values(ExecCase{"/usr/bin/orvane-chat", "\"/usr/bin/orvane-chat\""},
                      ExecCase{"/opt/Orvane Chat/orvane-chat", "\"/opt/Orvane Chat/orvane-chat\""},
                      // Field codes would be expanded by the session: %% keeps a literal %.
                      ExecCase{"/tmp/100%u/app", "\"/tmp/100%%u/app\""},
                      // Shell-active characters are escaped inside the quotes, then the
                      // backslash is escaped once more for the string value.
                      ExecCase{"/tmp/$(x)`y`/a\"b", "\"/tmp/\\\\$(x)\\\\`y\\\\`/a\\\\\"b\""},
                      ExecCase{"/tmp/a\\b", "\"/tmp/a\\\\\\\\b\""},
                      ExecCase{"/tmp/new\nline", "\"/tmp/new\\nline\""}));

TEST(AutostartEntry, StartsTheProgramWithNoArguments) {
    const std::string entry = autostart_entry("/usr/bin/orvane-chat");
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
    EXPECT_NE(entry.find("\nExec=\"/usr/bin/orvane-chat\"\n"), std::string::npos);
    EXPECT_NE(entry.find("\nType=Application\n"), std::string::npos);
    EXPECT_NE(entry.find("\nName=Orvane Chat\n"), std::string::npos);
    EXPECT_NE(entry.find("\nIcon=solutions.orvane.chat\n"), std::string::npos);
}

} // namespace
} // namespace orvane
