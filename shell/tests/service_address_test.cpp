#include "core/lifecycle/service_address.h"
#include "core/pages/csp.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace orvane {
namespace {

namespace fs = std::filesystem;

struct AcceptedCase {
    const char* text;
    const char* origin;
};

TEST(ParseServiceAddress, AcceptsHttpAndHttpsOriginsWithOrWithoutPortAndTrailingSlash) {
    const AcceptedCase cases[] = {
        {"http://localhost:3001", "http://localhost:3001"},
        {"http://localhost:3001/", "http://localhost:3001"},
        {"https://chat.example.com", "https://chat.example.com"},
        {"https://chat.example.com/", "https://chat.example.com"},
        {"https://chat.example.com:8443", "https://chat.example.com:8443"},
        {"HTTPS://Chat.Example.COM:443/", "https://chat.example.com:443"},
        {"http://10.0.0.7:80", "http://10.0.0.7:80"},
        {"http://[::1]:3001", "http://[::1]:3001"},
    };
    for (const auto& c : cases) {
        const auto address = parse_service_address(c.text);
        ASSERT_TRUE(address) << c.text << ": " << address.error().message;
        EXPECT_EQ(address->origin, c.origin) << c.text;
    }
}

TEST(ParseServiceAddress, RefusesWhatIsNotAnHttpOrigin) {
    const char* const cases[] = {
        "",
        "localhost:3001",
        "ftp://chat.example.com",
        "ws://chat.example.com",
        "file:///etc/passwd",
        "javascript://x",
        "https://user:secret@chat.example.com",
        "https://user@chat.example.com",
        "https://chat.example.com/api",
        "https://chat.example.com//",
        "https://chat.example.com?x=1",
        "https://chat.example.com#top",
        "https://chat example.com",
        " https://chat.example.com",
        "https://chat.example.com ",
        "https://",
        "https://:3001",
        "https://chat.example.com:",
        "https://chat.example.com:0",
        "https://chat.example.com:65536",
        "https://chat.example.com:80a",
        "https://chat.example.com:-1",
        "https://chat;rm -rf.example.com",
        "https://'self'",
    };
    for (const char* text : cases) {
        const auto address = parse_service_address(text);
        ASSERT_FALSE(address) << '"' << text << "\" was taken as " << address->origin;
        EXPECT_NE(address.error().message.find("is not a service address"), std::string::npos);
    }
}

TEST(ServiceAddress, LiveConnectionUsesTheWebSocketFormOfTheScheme) {
    EXPECT_EQ((ServiceAddress{"http://localhost:3001"}.websocket_origin()), "ws://localhost:3001");
    EXPECT_EQ((ServiceAddress{"https://chat.example.com"}.websocket_origin()),
              "wss://chat.example.com");
}

class ChooseServiceAddress : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "orvane-service-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path config_file(const std::string& contents) {
        fs::path file = folder / "config.json";
        std::ofstream(file) << contents;
        return file;
    }

    fs::path folder;
    const ServiceAddress built_in{"http://localhost:3001"};
};

TEST_F(ChooseServiceAddress, TheEnvironmentWinsOverTheConfigFileWhichWinsOverTheDefault) {
    const auto file = config_file(R"({"serviceUrl": "https://file.example.com/"})");
    EXPECT_EQ(choose_service_address("https://env.example.com", file, built_in).address.origin,
              "https://env.example.com");
    EXPECT_EQ(choose_service_address(std::nullopt, file, built_in).address.origin,
              "https://file.example.com");
    EXPECT_EQ(choose_service_address(std::nullopt, folder / "missing.json", built_in).address,
              built_in);
    EXPECT_EQ(choose_service_address(std::nullopt, config_file("{}"), built_in).address, built_in);
    EXPECT_EQ(choose_service_address(std::nullopt, std::nullopt, built_in).address, built_in);
}

TEST_F(ChooseServiceAddress, AMalformedSettingIsRefusedWithALineAndTheDefaultIsUsed) {
    struct Case {
        std::optional<std::string_view> environment;
        std::string file_contents;
        std::string line_names;
    };
    const Case cases[] = {
        {"", "{}", "ORVANE_SERVICE_URL"},
        {"https://chat.example.com/api", R"({"serviceUrl": "https://file.example.com"})",
         "may not have a path"},
        {std::nullopt, R"({"serviceUrl": "gopher://file.example.com"})", "config.json"},
        {std::nullopt, R"({"serviceUrl": 3001})", "not a text"},
        {std::nullopt, "{serviceUrl:", "not a JSON object"},
        {std::nullopt, R"(["https://file.example.com"])", "not a JSON object"},
    };
    for (const auto& c : cases) {
        const auto choice =
            choose_service_address(c.environment, config_file(c.file_contents), built_in);
        EXPECT_EQ(choice.address, built_in) << c.file_contents;
        ASSERT_TRUE(choice.refusal) << c.file_contents;
        EXPECT_NE(choice.refusal->find(c.line_names), std::string::npos) << *choice.refusal;
        EXPECT_TRUE(choice.refusal->ends_with("; using http://localhost:3001")) << *choice.refusal;
    }
}

TEST(AdmitService, AddsTheOriginForRequestsTheLiveConnectionAndMediaOnce) {
    const CspPolicy base{
        {"default-src", {"'self'"}},
        {"connect-src", {"'self'", "http://localhost:3001", "ws://localhost:3001"}},
        {"img-src", {"'self'"}},
        {"media-src", {"'self'"}},
        {"script-src", {"'self'"}},
    };
    const auto policy = admit_service(base, ServiceAddress{"https://chat.example.com:8443"});
    EXPECT_EQ(compose_page_csp(policy, {}, {}),
              "default-src 'self'; "
              "connect-src 'self' http://localhost:3001 ws://localhost:3001 "
              "https://chat.example.com:8443 wss://chat.example.com:8443; "
              "img-src 'self' https://chat.example.com:8443; "
              "media-src 'self' https://chat.example.com:8443; "
              "script-src 'self'");
    // The built-in service is already admitted: nothing is written twice.
    EXPECT_EQ(
        compose_page_csp(admit_service(base, ServiceAddress{"http://localhost:3001"}), {}, {}),
        "default-src 'self'; connect-src 'self' http://localhost:3001 ws://localhost:3001; "
        "img-src 'self' http://localhost:3001; media-src 'self' http://localhost:3001; "
        "script-src 'self'");
}

} // namespace
} // namespace orvane
