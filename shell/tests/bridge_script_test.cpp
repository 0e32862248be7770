#include "core/bridge_script.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(BridgeScript, CarriesTheChannelKeyAndTheChannelAddress) {
    const std::string script = bridge_script("feedc0de");
    EXPECT_NE(script.find("const KEY = 'feedc0de';"), std::string::npos);
    EXPECT_EQ(script.find("__CHANNEL_KEY__"), std::string::npos);
    EXPECT_NE(script.find("'ipc://localhost/'"), std::string::npos);
}

TEST(EventDeliveryScript, PassesNameAndPayloadAsJsonLiterals) {
    EXPECT_EQ(event_delivery_script("unread", 3),
              "window.__orvane && window.__orvane.deliver(\"unread\", 3);");
    EXPECT_EQ(event_delivery_script("panel:open", {{"originX", 10.5}, {"originY", 2}}),
              "window.__orvane && window.__orvane.deliver(\"panel:open\", "
              "{\"originX\":10.5,\"originY\":2});");
}

TEST(EventDeliveryScript, HostileTextStaysInsideItsLiteral) {
    const std::string script = event_delivery_script(
        "x\");alert(1);//", {{"title", "</script>\u2028\"'"}, {"bad", "\xff"}});
    EXPECT_EQ(script, "window.__orvane && window.__orvane.deliver(\"x\\\");alert(1);//\", "
                      "{\"bad\":\"\\ufffd\",\"title\":\"</script>\\u2028\\\"'\"});");
}

} // namespace
} // namespace orvane
