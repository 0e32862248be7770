#include "core/channel/bridge_script.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(BridgeScript, CarriesTheChannelKeyTheChannelAddressAndTheServiceAddress) {
    const std::string script = bridge_script("feedc0de", "https://chat.example.com:8443");
    EXPECT_NE(script.find("const KEY = 'feedc0de';"), std::string::npos);
    EXPECT_EQ(script.find("__CHANNEL_KEY__"), std::string::npos);
    EXPECT_NE(script.find("const MESSAGE_HANDLER = 'orvane';"), std::string::npos);
    EXPECT_NE(script.find(R"(const MESSAGE_CALLS = new Set(["shell.notify"]);)"),
              std::string::npos);
    EXPECT_NE(script.find("'ipc://localhost/'"), std::string::npos);
    EXPECT_NE(script.find(R"(const SERVICE_URL = "https://chat.example.com:8443";)"),
              std::string::npos);
}

TEST(BridgeScript, ServiceAddressIsAStringLiteralWhateverItHolds) {
    const std::string script = bridge_script("k", "x\"; alert(1); \"\u2028");
    EXPECT_NE(script.find(R"(const SERVICE_URL = "x\"; alert(1); \"\u2028";)"), std::string::npos);
}

TEST(EventDeliveryMessage, CarriesNameAndPayloadAsJson) {
    EXPECT_EQ(event_delivery_message("unread", 3), R"({"event":"unread","payload":3})");
    EXPECT_EQ(event_delivery_message("panel:open", {{"originX", 10.5}, {"originY", 2}}),
              R"({"event":"panel:open","payload":{"originX":10.5,"originY":2}})");
    EXPECT_EQ(event_delivery_message("panel:close", nullptr),
              R"({"event":"panel:close","payload":null})");
}

TEST(EventDeliveryMessage, IsAsciiWithBadBytesReplaced) {
    const std::string message = event_delivery_message(
        "x\");alert(1);//", {{"title", "</script>\u2028\"'"}, {"bad", "\xff"}});
    EXPECT_EQ(message, R"({"event":"x\");alert(1);//","payload":)"
                       R"({"bad":"\ufffd","title":"</script>\u2028\"'"}})");
}

} // namespace
} // namespace orvane
