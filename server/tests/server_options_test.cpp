/*
 * Checks how the server's options are read from flags and environment variables, and how times are
 * written and read as ISO 8601 text. The option tests go through one helper that builds the
 * argument and environment arrays, then look at the parsed fields or expect a refusal. The time
 * tests convert in both directions and probe the edges of what the parser accepts.
 */
#include "config/server_options.h"
#include "core/iso_time.h"

#include <gtest/gtest.h>
#include <vector>

namespace orvane::server {
namespace {

// Takes both lists by value so it can complete them: the program name goes in front, as in argv,
// and a null pointer ends the environment, which is passed without a count.
Outcome<ServerOptions> parse(std::vector<const char*> args, std::vector<const char*> env = {}) {
    args.insert(args.begin(), "orvane-devserver");
    env.push_back(nullptr);
    return parse_server_options(static_cast<int>(args.size()), args.data(), env.data());
}

TEST(ServerOptions, DefaultsServeTheDesktopAndTheDevelopmentPages) {
    const auto options = parse({});
    ASSERT_TRUE(options);
    EXPECT_EQ(options->host, "127.0.0.1");
    EXPECT_EQ(options->port, 3001);
    EXPECT_EQ(options->mailer, "log");
    EXPECT_EQ(options->allowed_origins,
              (std::vector<std::string>{"app://localhost", "http://localhost:5185",
                                        "http://127.0.0.1:5185"}));
}

TEST(ServerOptions, FlagsOverrideTheEnvironment) {
    // Port 0 from the flag beats 4000 from the environment, while the host, given just in the
    // environment, is kept. Flags work both as two arguments and with an equals sign.
    const auto options =
        parse({"--port", "0", "--data-dir=/tmp/x", "--seed", "demo", "--allow-origin",
               "http://a.test", "--allow-origin", "http://b.test", "--mailer",
               "smtp://mail.test:25", "--database", "postgresql://orvane@db.test/chat"},
              {"ORVANE_PORT=4000", "ORVANE_HOST=0.0.0.0",
               "ORVANE_ALLOW_ORIGINS=http://c.test,http://d.test"});
    ASSERT_TRUE(options) << options.error().text;
    EXPECT_EQ(options->port, 0);
    EXPECT_EQ(options->host, "0.0.0.0");
    EXPECT_EQ(options->data_dir, "/tmp/x");
    EXPECT_EQ(options->seed, "demo");
    EXPECT_EQ(options->mailer, "smtp://mail.test:25");
    EXPECT_EQ(options->database, "postgresql://orvane@db.test/chat");
    // Repeated flags add up, but together they replace the environment's list instead of extending
    // it.
    EXPECT_EQ(options->allowed_origins,
              (std::vector<std::string>{"http://a.test", "http://b.test"}));

    // In the environment the origins are one comma-separated value, and they replace the defaults.
    const auto from_environment = parse({}, {"ORVANE_ALLOW_ORIGINS=http://c.test,http://d.test"});
    EXPECT_EQ(from_environment->allowed_origins,
              (std::vector<std::string>{"http://c.test", "http://d.test"}));
}

TEST(ServerOptions, ConnectionLimitsDefaultToAShareOfTheDescriptors) {
    const auto defaults = parse({});
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->connections_per_address, 1000u);
    EXPECT_EQ(defaults->max_connections, 0u) << "as many as the descriptors allow";
    // One limit comes from a flag and the other from the environment, so both sources are covered.
    const auto set = parse({"--connections-per-address", "20"}, {"ORVANE_MAX_CONNECTIONS=500"});
    ASSERT_TRUE(set) << set.error().text;
    EXPECT_EQ(set->connections_per_address, 20u);
    EXPECT_EQ(set->max_connections, 500u);
}

TEST(ServerOptions, RefusesBadValues) {
    // Covers values out of range (a port above 65535), unknown schemes and names, a flag without
    // its value and a stray word. Zero is refused for --max-connections although it is the field's
    // default, so it cannot be asked for explicitly.
    const std::vector<std::vector<const char*>> bad = {{"--port", "70000"},
                                                       {"--port", "x"},
                                                       {"--seed", "everything"},
                                                       {"--mailer", "ftp://x"},
                                                       {"--database", "mysql://db.test/chat"},
                                                       {"--database", "orvane.db"},
                                                       {"--unknown", "1"},
                                                       {"--port"},
                                                       {"stray"},
                                                       {"--threads", "0"},
                                                       {"--connections-per-address", "0"},
                                                       {"--max-connections", "0"}};
    for (const auto& args : bad)
        EXPECT_FALSE(parse(args)) << args[0];
    EXPECT_FALSE(parse({}, {"ORVANE_PORT=abc"}));
}

TEST(IsoTime, WritesAndReadsMillisecondsInUtc) {
    using namespace std::chrono;
    const system_clock::time_point time{milliseconds(1'772'323'200'123)};
    EXPECT_EQ(to_iso8601(time), "2026-03-01T00:00:00.123Z");
    EXPECT_EQ(parse_iso8601("2026-03-01T00:00:00.123Z"), time);
    // The fraction may be left out and then counts as zero, but the list below shows that a
    // one-digit fraction is refused. So is an offset such as +01:00: the text must end in Z.
    EXPECT_EQ(parse_iso8601("2026-03-01T00:00:00Z"), time - milliseconds(123));
    for (const char* bad : {"", "2026-03-01", "2026-03-01T00:00:00", "2026-13-01T00:00:00Z",
                            "2026-03-01T00:00:00.1Z", "2026-03-01T00:00:00.123+01:00"})
        EXPECT_FALSE(parse_iso8601(bad)) << bad;
}

TEST(IsoTime, ReadsOnlyRealDaysTheClockCanHold) {
    using namespace std::chrono;
    // The clock counts nanoseconds in 64 bits: its last millisecond is in April 2262.
    const char* last = "2262-04-11T23:47:16.853Z";
    ASSERT_TRUE(parse_iso8601(last));
    EXPECT_EQ(to_iso8601(*parse_iso8601(last)), last);
    // 2024 is a leap year, so 29 February is read; the same day in 2026 is refused below.
    EXPECT_EQ(parse_iso8601("2024-02-29T12:00:00Z"), sys_days(2024y / February / 29) + hours(12));
    EXPECT_EQ(parse_iso8601("1970-01-01T00:00:00.000Z"), system_clock::time_point{});
    // Years past the clock's range must be refused before the conversion can wrap: 64 bits of
    // nanoseconds span about 584.5 years, so 2611-07-31 would land near 2027 and look valid. The
    // rest are days or hours that do not exist, and signs, spaces or extra text where digits or
    // the end should be.
    for (const char* bad :
         {"2262-04-11T23:47:16.854Z",  "2262-04-12T00:00:00Z",     "2611-07-31T00:00:00.000Z",
          "4060-01-01T00:00:00.000Z",  "9999-12-31T23:59:59.999Z", "1677-01-01T00:00:00Z",
          "0000-01-01T00:00:00Z",      "2026-02-29T00:00:00Z",     "2026-04-31T00:00:00Z",
          "2026-00-10T00:00:00Z",      "2026-03-00T00:00:00Z",     "2026-03-01T24:00:00Z",
          "2026-03-01T00:60:00Z",      "+026-03-01T00:00:00Z",     "-001-03-01T00:00:00Z",
          "2026-+3-01T00:00:00Z",      "2026-03-01T 1:00:00Z",     "2026-03-01T00:00:00.12aZ",
          "2026-03-01T00:00:00.1234Z", "2026-03-01t00:00:00Z",     "2026-03-01T00:00:00Zjunk"})
        EXPECT_FALSE(parse_iso8601(bad)) << bad;
}

} // namespace
} // namespace orvane::server
