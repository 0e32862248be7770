#include "core/lifecycle/autostart_entry.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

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

TEST_P(DesktopExec, ReadsThePathBack) {
    EXPECT_EQ(exec_argument_program(GetParam().exec), GetParam().program);
}

TEST(DesktopExec, ReadsNothingFromAValueItCannotHaveWritten) {
    for (const char* exec :
         {"/usr/bin/orvane-chat", "\"/usr/bin/orvane-chat", "\"a\"b\"", "\"/tmp/100%u\"",
          "\"/tmp/a\\tb\"", "\"/tmp/a\\\\qb\"", "\"a\\\\\"", "\"\\"})
        EXPECT_EQ(exec_argument_program(exec), std::nullopt) << exec;
}

struct RegisterCase {
    const char* name;
    const char* started_as;
    const char* running_file;
    std::set<std::string> existing;
    std::optional<std::string> registered;
};

TEST(AutostartEntry, RegistersAProgramFileThatIsThere) {
    const RegisterCase cases[] = {
        {"started through its installed path",
         "/usr/bin/orvane-chat",
         "/usr/lib/orvane-chat/orvane-chat",
         {"/usr/bin/orvane-chat", "/usr/lib/orvane-chat/orvane-chat"},
         "/usr/bin/orvane-chat"},
        {"replaced by an upgrade while running",
         "/usr/bin/orvane-chat",
         "/usr/bin/orvane-chat (deleted)",
         {"/usr/bin/orvane-chat"},
         "/usr/bin/orvane-chat"},
        {"started by a name not found",
         "",
         "/opt/orvane/orvane-chat (deleted)",
         {"/opt/orvane/orvane-chat"},
         "/opt/orvane/orvane-chat"},
        {"started as a relative path",
         "build/orvane-chat",
         "/src/build/orvane-chat",
         {"/src/build/orvane-chat", "build/orvane-chat"},
         "/src/build/orvane-chat"},
        {"removed and not replaced",
         "/usr/bin/orvane-chat",
         "/usr/bin/orvane-chat (deleted)",
         {},
         std::nullopt},
    };
    for (const RegisterCase& c : cases) {
        const auto exists = [&](const std::filesystem::path& path) {
            return c.existing.contains(path.string());
        };
        const auto registered = program_to_register(c.started_as, c.running_file, exists);
        EXPECT_EQ(registered ? std::optional(registered->string()) : std::nullopt, c.registered)
            << c.name;
    }
}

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
