/*
 * Checks how requests are matched to routes, how replies are wrapped and which JSON bodies are
 * accepted. Matching is tested by registering a handler that sends back the parameters and query
 * it was given, so a reply shows what the router extracted. The reply builders and the body parser
 * are called directly, without a server.
 */
#include "http/replies.h"
#include "http/router.h"

#include <gtest/gtest.h>

namespace orvane::server {
namespace {

// Both parts start as empty objects so that a route without parameters or query reports {} and not
// null, which is what the expected values compare against. A repeated query name would overwrite
// the earlier one here, so the expected "a b c" for "q=a+b%20c&q=second" shows that the router
// passes on the first value.
Response echo(const RouteRequest& route) {
    nlohmann::json params = nlohmann::json::object();
    for (const auto& [name, value] : route.params)
        params[name] = value;
    nlohmann::json query = nlohmann::json::object();
    for (const auto& [name, value] : route.query)
        query[name] = value;
    return api_reply({{"params", params}, {"query", query}});
}

// One request and its expected outcome. The parameters and query are compared for status 200
// alone; the other cases just need an error text.
struct RouterCase {
    http::verb method;
    const char* target;
    int status;
    nlohmann::json params;
    nlohmann::json query;
};

class RouterMatching : public ::testing::TestWithParam<RouterCase> {};

TEST_P(RouterMatching, FindsTheRouteWithItsParametersAndQuery) {
    Router router;
    router.add(http::verb::get, "/api/chat/channels", echo);
    router.add(http::verb::get, "/api/chat/channels/{id}/messages", echo);
    router.add(http::verb::delete_, "/api/chat/channels/{id}/members/{userId}", echo);
    router.add(http::verb::post, "/api/chat/library/upload", echo, BodyKind::Upload);

    const RouterCase& c = GetParam();
    // In Beast, 11 stands for HTTP/1.1 and 10 for HTTP/1.0.
    Request request(c.method, c.target, 11);
    const Response response = router.handle(request);
    EXPECT_EQ(response.result_int(), static_cast<unsigned>(c.status)) << c.target;
    const auto body = nlohmann::json::parse(response.body().text());
    if (c.status == 200) {
        EXPECT_EQ(body.at("data").at("params"), c.params) << c.target;
        EXPECT_EQ(body.at("data").at("query"), c.query) << c.target;
    } else {
        EXPECT_TRUE(body.at("error").is_string());
    }
}

const nlohmann::json none = nlohmann::json::object();

// Query values are decoded, with "+" and "%20" both giving a space, and a broken escape such as
// "%zz%" is kept as written. Path parameters are not decoded: "c%2F1" arrives unchanged. An empty
// segment does not fill {id}, and a trailing slash makes a different path. A path known under
// another method gives 405, an unknown one 404.
INSTANTIATE_TEST_SUITE_P(
    Targets, RouterMatching,
    ::testing::Values(
        RouterCase{http::verb::get, "/api/chat/channels", 200, none, none},
        RouterCase{
            http::verb::get, "/api/chat/channels?archived=true", 200, none, {{"archived", "true"}}},
        RouterCase{http::verb::get,
                   "/api/chat/channels/c1/messages?before=2026-01-01T00%3A00%3A00.000Z",
                   200,
                   {{"id", "c1"}},
                   {{"before", "2026-01-01T00:00:00.000Z"}}},
        RouterCase{
            http::verb::get, "/api/chat/channels/c%2F1/messages", 200, {{"id", "c%2F1"}}, none},
        RouterCase{http::verb::get,
                   "/api/chat/channels/c1/messages?q=a+b%20c&q=second&empty=&flag",
                   200,
                   {{"id", "c1"}},
                   {{"q", "a b c"}, {"empty", ""}, {"flag", ""}}},
        RouterCase{http::verb::get,
                   "/api/chat/channels/c1/messages?bad=%zz%",
                   200,
                   {{"id", "c1"}},
                   {{"bad", "%zz%"}}},
        RouterCase{http::verb::delete_,
                   "/api/chat/channels/c1/members/u2",
                   200,
                   {{"id", "c1"}, {"userId", "u2"}},
                   none},
        RouterCase{http::verb::get, "/api/chat/channels//messages", 404, none, none},
        RouterCase{http::verb::get, "/api/chat/channels/c1/messages/", 404, none, none},
        RouterCase{http::verb::get, "/api/chat/channels/", 404, none, none},
        RouterCase{http::verb::get, "/api/chat", 404, none, none},
        RouterCase{http::verb::get, "/", 404, none, none},
        // The target is the path as written: nothing before the root is skipped.
        RouterCase{http::verb::get, "Xapi/chat/channels", 404, none, none},
        RouterCase{http::verb::get, "api/chat/channels", 404, none, none},
        RouterCase{http::verb::get, "//api/chat/channels", 404, none, none},
        RouterCase{http::verb::get, "http://x/api/chat/channels", 404, none, none},
        RouterCase{http::verb::get, "*", 404, none, none},
        RouterCase{http::verb::get, "", 404, none, none},
        RouterCase{http::verb::post, "/api/chat/channels/c1/messages", 405, none, none},
        RouterCase{http::verb::get, "/api/chat/library/upload", 405, none, none}));

TEST(Router, FindReportsTheBodyKindBeforeTheBodyIsRead) {
    Router router;
    router.add(http::verb::post, "/api/chat/library/upload", echo, BodyKind::Upload);
    router.add(http::verb::post, "/api/chat/channels", echo);
    // The query string plays no part in finding a route. This check stops the test on a null
    // result, before the next line follows the pointer.
    ASSERT_NE(router.find(http::verb::post, "/api/chat/library/upload?x=1"), nullptr);
    EXPECT_EQ(router.find(http::verb::post, "/api/chat/library/upload")->body_kind,
              BodyKind::Upload);
    // A route added without a body kind takes JSON.
    EXPECT_EQ(router.find(http::verb::post, "/api/chat/channels")->body_kind, BodyKind::Json);
    // A null result does not tell a wrong method from an unknown path: this path exists, but for
    // POST.
    EXPECT_EQ(router.find(http::verb::get, "/api/chat/channels"), nullptr);
    EXPECT_EQ(router.find(http::verb::post, "Xapi/chat/library/upload"), nullptr);
}

TEST(Router, RepliesKeepTheRequestVersionAndKeepAlive) {
    Router router;
    router.add(http::verb::get, "/x", echo);
    // Neither value is the usual one for a modern client, so a reply that ignored the request and
    // used its own defaults would be noticed.
    Request request(http::verb::get, "/x", 10);
    request.keep_alive(false);
    const Response response = router.handle(request);
    EXPECT_EQ(response.version(), 10u);
    EXPECT_FALSE(response.keep_alive());
}

TEST(Replies, HaveTheEnvelopeOfTheirArea) {
    // Chat routes wrap their result in "data", with an optional "meta" beside it; sign-in routes
    // send the object bare, and refusals carry just "error".
    EXPECT_EQ(api_reply({1, 2}).body().text(), R"({"data":[1,2]})");
    EXPECT_EQ(api_reply(nlohmann::json::array(), {{"hasMore", true}}).body().text(),
              R"({"data":[],"meta":{"hasMore":true}})");
    EXPECT_EQ(auth_reply({{"token", "t"}}).body().text(), R"({"token":"t"})");
    const Response refusal = refusal_reply(refuse(403, "Not yours."));
    EXPECT_EQ(refusal.result_int(), 403u);
    EXPECT_EQ(refusal.body().text(), R"({"error":"Not yours."})");
    EXPECT_EQ(refusal[http::field::content_type], "application/json; charset=utf-8");
}

TEST(Replies, InvalidUtf8FromStorageDoesNotBreakTheReply) {
    // The byte 0xff cannot occur in UTF-8, and the JSON library throws on it when writing in its
    // default strict mode. The reply must still be valid JSON, whatever stands in for the byte.
    const Response response = api_reply({{"name", std::string("bad \xff byte")}});
    EXPECT_TRUE(nlohmann::json::accept(response.body().text()));
}

} // namespace
} // namespace orvane::server

namespace orvane::server {
namespace {

// Hands the text straight to the parser as a JSON request, with no router or route involved.
Outcome<nlohmann::json> parse_body(std::string body) {
    Request request(http::verb::post, "/x", 11);
    request.set(http::field::content_type, "application/json");
    request.body() = std::move(body);
    return parse_json_object(request);
}

TEST(JsonBodies, OnlyObjectsOfReasonableDepthAreAccepted) {
    // An empty body counts as an empty object, so a route without required fields can be called
    // with no body.
    EXPECT_EQ(*parse_body(""), nlohmann::json::object());
    EXPECT_EQ(*parse_body(" {\"a\":1} "), nlohmann::json({{"a", 1}}));
    // The first three are valid JSON but not objects; the others are cut short or have something
    // after the object's end.
    for (const std::string bad : {"[]", "null", "\"x\"", "{", "{\"a\":1}{", "{\"a\":1} x"})
        EXPECT_EQ(parse_body(bad).error().status, 400) << bad;
    // Builds an object holding arrays nested to the given depth: nested(2) is {"a":[[]]}.
    const auto nested = [](int depth) {
        return "{\"a\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
    };
    EXPECT_TRUE(parse_body(nested(60)));
    // Well-formed, and refused for its depth alone: 100,000 levels must give a 400 and not exhaust
    // the stack.
    EXPECT_EQ(parse_body(nested(100'000)).error().status, 400);
}

} // namespace
} // namespace orvane::server
