/*
 * Checks that an exception thrown while a request is being answered becomes a 500 and leaves the
 * server able to answer the next one. A handler whose answering methods throw is put behind a real
 * server on a local port, and an ordinary request, an upload and a live connection are each tried
 * twice.
 */
#include "http/replies.h"
#include "net/request_handler.h"
#include "net/server.h"
#include "net/shared_state.h"
#include "support/http_client.h"
#include "support/live_client.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

namespace orvane::server::testing {
namespace {

// A service whose every answer throws, as a fault in any route would.
class ThrowingHandler final : public RequestHandler {
  public:
    ThrowingHandler() {
        m_route = Route{http::verb::get, "/", BodyKind::Json, {}};
        m_upload = Route{http::verb::post, "/upload", BodyKind::Upload, {}};
    }
    // Chooses by method alone and ignores the path, so any POST is taken for an upload. The
    // pointers refer to members, so the handler must outlive the server.
    const Route* find(http::verb method, std::string_view) const override {
        return method == http::verb::post ? &m_upload : &m_route;
    }
    std::size_t body_limit(const Route&, const http::fields&) const override { return 1024; }
    Outcome<std::unique_ptr<UploadFormReader>> open_upload(const Route&,
                                                           const http::fields&) const override {
        throw std::runtime_error("the upload check broke");
    }
    Response handle(const Request&, std::string_view) const override {
        throw std::runtime_error("the route broke");
    }
    Response handle_upload(const Request&, std::string_view, ReceivedUpload&) const override {
        throw std::runtime_error("the upload route broke");
    }
    Outcome<LiveUser> live_user(std::string_view) const override {
        throw std::runtime_error("the token check broke");
    }

  private:
    Route m_route;
    Route m_upload;
};

TEST(RequestFaults, AnExceptionWhileAnsweringIsA500AndTheServiceGoesOn) {
    ThrowingHandler handler;
    SharedState hub(4);
    Server server(handler, hub, CorsPolicy({}), 2);
    // Port 0 lets the system pick a free port, and the result holds the one chosen.
    const auto port = server.listen("127.0.0.1", 0);
    ASSERT_TRUE(port);
    std::thread serving([&] { server.run(); });

    // The second round is the real proof: it needs a server that survived the first round's three
    // exceptions.
    for (int round = 0; round < 2; ++round) {
        const Reply route = http_call(*port, http::verb::get, "/anything");
        EXPECT_EQ(route.status, 500);
        EXPECT_EQ(route.json["error"], k_internal_error);
        EXPECT_EQ(raw_http_status(*port, "POST /upload HTTP/1.1\r\nHost: x\r\n"
                                         "Content-Length: 5\r\n\r\nhello"),
                  500);
        EXPECT_EQ(LiveClient::upgrade_status(*port, "any"), 500);
    }
    // Stopping lets run() return; joining first would wait for ever.
    server.stop();
    serving.join();
}

} // namespace
} // namespace orvane::server::testing
