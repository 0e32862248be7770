/*
 * Exercises the chat conversation and message endpoints: who may call them, what they answer, and
 * which events go to whom. Most tests set up conversations with app.group() and app.say(), act
 * through app.call() as a named user, and then compare the JSON or the collected events. Setup
 * through those two helpers leaves no events behind, while actions through app.call() do, so
 * take_events() after an action shows that action's effect and an empty result proves that a
 * refusal stayed silent. One test uses ServiceFixture instead, because it needs a clock that
 * doesn't move.
 */
#include <algorithm>
#include <set>

#include "chat_test_app.h"

namespace orvane::server::chat {
namespace {

using http::verb;
using nlohmann::json;
using testing_support::ChatTestApp;
using testing_support::Reply;
using testing_support::SentEvent;

// As a set, so a comparison doesn't depend on the order in which the server lists recipients.
std::set<std::string> recipients(const SentEvent& event) {
    return {event.user_ids.begin(), event.user_ids.end()};
}

class ChatRoutes : public ::testing::Test {
  protected:
    // Turns the short names into user ids, in the same set form as recipients(), so the two can be
    // compared directly.
    std::set<std::string> ids(std::initializer_list<const char*> names) {
        std::set<std::string> out;
        for (const char* name : names)
            out.insert(app.id(name));
        return out;
    }

    // Lists conversations as one user sees them; unreadCount and isAdmin in the result belong to
    // that user. The status isn't checked here.
    json channels(const std::string& as, const std::string& query = "") {
        return app.call(verb::get, "/api/chat/channels" + query, as).json["data"];
    }

    ChatTestApp app;
};

TEST_F(ChatRoutes, UsersAreTheColleaguesWithChat) {
    Reply reply = app.call(verb::get, "/api/chat/users", "Priya");
    ASSERT_EQ(reply.status, 200);
    std::set<std::string> names;
    for (const json& user : reply.json["data"])
        names.insert(user["fullName"]);
    // The caller isn't in her own list. Olga, who is of another company, and Theo, who has no
    // chat, are missing too.
    EXPECT_EQ(names,
              (std::set<std::string>{"Avery Stone", "Jordan Blake", "Leo Martins", "Mina Park"}));
    EXPECT_TRUE(reply.json["data"][0].contains("email"));
    // Theo is signed in but has no chat, hence 403 and not 401.
    EXPECT_EQ(app.call(verb::get, "/api/chat/users", "Theo").status, 403);
}

TEST_F(ChatRoutes, GroupCreationTellsItsMembersOnly) {
    // The creator isn't in memberIds, yet the group ends up with two members and she is its admin.
    // The spaces around the name are there to be trimmed.
    Reply reply =
        app.call(verb::post, "/api/chat/channels", "Priya",
                 {{"type", "GROUP"}, {"name", "  Launch  "}, {"memberIds", {app.id("Leo")}}});
    ASSERT_EQ(reply.status, 201) << reply.body;
    // A reference into reply, which has to outlive the checks that use it.
    const json& channel = reply.json["data"];
    EXPECT_EQ(channel["name"], "Launch");
    EXPECT_EQ(channel["type"], "GROUP");
    EXPECT_EQ(channel["isAdmin"], true);
    EXPECT_EQ(channel["unreadCount"], 0);
    EXPECT_TRUE(channel["lastMessage"].is_null());
    EXPECT_TRUE(channel["archivedAt"].is_null());
    ASSERT_EQ(channel["members"].size(), 2u);
    auto events = app.take_events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, "channel_created");
    EXPECT_EQ(recipients(events[0]), ids({"Priya", "Leo"}));
}

// A request body for creating a conversation that must be refused, with the expected status.
struct BadCreate {
    const char* label;
    json body;
    int status;
};

TEST_F(ChatRoutes, CreationRefusals) {
    // The blank name consists of spaces, so it passes a plain test for emptiness and fails only
    // after trimming. The last row gives memberIds the wrong JSON type, which must end in a 400 as
    // well.
    const std::vector<BadCreate> cases{
        {"blank group name",
         {{"type", "GROUP"}, {"name", "   "}, {"memberIds", {app.id("Leo")}}},
         400},
        {"unknown type", {{"type", "CHANNEL"}, {"memberIds", {app.id("Leo")}}}, 400},
        {"direct without anyone", {{"type", "DIRECT"}, {"memberIds", json::array()}}, 400},
        {"direct with two people",
         {{"type", "DIRECT"}, {"memberIds", {app.id("Leo"), app.id("Mina")}}},
         400},
        {"someone of another company", {{"type", "DIRECT"}, {"memberIds", {app.id("Olga")}}}, 400},
        {"someone without chat",
         {{"type", "GROUP"}, {"name", "x"}, {"memberIds", {app.id("Theo")}}},
         400},
        {"ids not a list", {{"type", "GROUP"}, {"name", "x"}, {"memberIds", "abc"}}, 400},
    };
    for (const BadCreate& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(app.call(verb::post, "/api/chat/channels", "Priya", c.body).status, c.status);
    }
    // Checked once after the loop: no refusal may have announced a conversation or left one behind
    // in the list.
    EXPECT_TRUE(app.take_events().empty());
    EXPECT_TRUE(channels("Priya").empty());
}

TEST_F(ChatRoutes, DirectConversationIsUniquePerPair) {
    Reply first = app.call(verb::post, "/api/chat/channels", "Priya",
                           {{"type", "DIRECT"}, {"memberIds", {app.id("Leo")}}});
    ASSERT_EQ(first.status, 201);
    EXPECT_EQ(app.take_events().size(), 1u);
    // Leo asks for the same pair from his side and must get the existing conversation. The empty
    // event list below shows that nothing was created or announced again.
    Reply again = app.call(verb::post, "/api/chat/channels", "Leo",
                           {{"type", "DIRECT"}, {"memberIds", {app.id("Priya")}}});
    EXPECT_EQ(again.json["data"]["id"], first.json["data"]["id"]);
    EXPECT_TRUE(app.take_events().empty());
    // Direct conversations have no name, and Leo isn't an admin in this one.
    EXPECT_EQ(again.json["data"]["isAdmin"], false);
    EXPECT_TRUE(again.json["data"]["name"].is_null());
}

TEST_F(ChatRoutes, ListIsMostRecentActivityFirstWithUnreadAndLastMessage) {
    std::string older = app.group("Priya", {"Leo"}, "Older");
    std::string newer = app.group("Priya", {"Leo"}, "Newer");
    // Older was created first, so only these messages can move it ahead of Newer.
    app.say(older, "Leo", "one");
    app.say(older, "Leo", "two");
    json list = channels("Priya");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]["id"], older); // its messages are the latest activity
    EXPECT_EQ(list[1]["id"], newer);
    EXPECT_EQ(list[0]["unreadCount"], 2);
    EXPECT_EQ(list[0]["lastMessage"]["body"], "two");
    EXPECT_EQ(list[0]["lastMessage"]["author"]["fullName"], "Leo Martins");
    EXPECT_EQ(channels("Leo")[0]["unreadCount"], 0); // one's own messages are never unread

    // Marking as read brings the count to 0. The two messages after it leave 1 and not 2, since
    // Priya's own reply doesn't count for her.
    ASSERT_EQ(app.call(verb::post, "/api/chat/channels/" + older + "/read", "Priya", json::object())
                  .status,
              200);
    EXPECT_EQ(channels("Priya")[0]["unreadCount"], 0);
    app.say(older, "Priya", "reply");
    app.say(older, "Leo", "three");
    EXPECT_EQ(channels("Priya")[0]["unreadCount"], 1);
}

// The service's clock stands still here, so every activity falls on the same millisecond.
TEST(ChatOrder, ActivityOnTheSameMillisecondListsTheLatestFirst) {
    // This test doesn't use the ChatRoutes fixture, so it signs in and passes the token to each
    // call itself.
    server::testing::ServiceFixture service;
    const std::string token = service.sign_in("priya@test");
    const json members = {service.user_id("avery@test")};
    // Checks the status without stopping, because a lambda that returns a string can't use ASSERT
    // macros.
    const auto create = [&](const std::string& name) {
        const Reply reply =
            service.call(verb::post, "/api/chat/channels",
                         {{"type", "GROUP"}, {"name", name}, {"memberIds", members}}, token);
        EXPECT_EQ(reply.status, 201) << reply.body;
        return std::string(reply.json["data"]["id"]);
    };
    const auto say = [&](const std::string& channel) {
        EXPECT_EQ(service
                      .call(verb::post, "/api/chat/channels/" + channel + "/messages",
                            {{"body", "hi"}}, token)
                      .status,
                  201);
    };
    // Reads just the id at the top of the list, which is all this test compares.
    const auto first_listed = [&] {
        return std::string(
            service.call(verb::get, "/api/chat/channels", nullptr, token).json["data"][0]["id"]);
    };
    const std::string older = create("Older");
    const std::string newer = create("Newer");
    EXPECT_EQ(first_listed(), newer);
    // With equal times something else has to break the tie. The lead passes back and forth, so a
    // fixed rule such as creation order or id would fail at one of these steps.
    say(older);
    EXPECT_EQ(first_listed(), older);
    say(newer);
    EXPECT_EQ(first_listed(), newer);
    say(older);
    EXPECT_EQ(first_listed(), older);
}

TEST_F(ChatRoutes, OnlyMembersReadOrWriteAConversation) {
    std::string channel = app.group("Priya", {"Leo"});
    // A real message by a member, so the 404 answers below can't come from a missing target.
    json message = app.say(channel, "Leo", "private");
    const std::string base = "/api/chat/channels/" + channel;
    // Mina is a colleague outside the group and Olga is from another company. Both get 404, which
    // doesn't reveal that the conversation exists.
    for (const char* outsider : {"Mina", "Olga"}) {
        SCOPED_TRACE(outsider);
        EXPECT_EQ(app.call(verb::get, base + "/messages", outsider).status, 404);
        EXPECT_EQ(app.call(verb::post, base + "/messages", outsider, {{"body", "hi"}}).status, 404);
        EXPECT_EQ(app.call(verb::post, base + "/read", outsider, json::object()).status, 404);
        // Outsiders can't let themselves in by adding their own id.
        EXPECT_EQ(
            app.call(verb::post, base + "/members", outsider, {{"userIds", {app.id(outsider)}}})
                .status,
            404);
        // This path names the message alone, so the server has to find the conversation through it
        // before it can judge membership.
        EXPECT_EQ(app.call(verb::patch, "/api/chat/messages/" + std::string(message["id"]),
                           outsider, {{"body", "changed"}})
                      .status,
                  404);
        EXPECT_EQ(
            app.call(verb::delete_, "/api/chat/messages/" + std::string(message["id"]), outsider)
                .status,
            404);
    }
    EXPECT_TRUE(app.take_events().empty());
}

TEST_F(ChatRoutes, OnlyAuthorsEditOrDeleteAndEveryMemberHearsOfIt) {
    std::string channel = app.group("Priya", {"Leo", "Mina"});
    std::string id = app.say(channel, "Leo", "first draft")["id"];
    // Priya created the group and is its admin, yet she gets 403: running a group gives no rights
    // over other people's messages. As a member she can see the message, hence not 404.
    EXPECT_EQ(
        app.call(verb::patch, "/api/chat/messages/" + id, "Priya", {{"body", "hijack"}}).status,
        403);
    EXPECT_EQ(app.call(verb::delete_, "/api/chat/messages/" + id, "Priya").status, 403);

    // The edit is trimmed like a new message, and the event must carry the trimmed text too.
    Reply edited =
        app.call(verb::patch, "/api/chat/messages/" + id, "Leo", {{"body", "  final  "}});
    ASSERT_EQ(edited.status, 200) << edited.body;
    EXPECT_EQ(edited.json["data"]["body"], "final");
    EXPECT_FALSE(edited.json["data"]["editedAt"].is_null());
    auto events = app.take_events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, "message_edited");
    EXPECT_EQ(events[0].data["body"], "final");
    EXPECT_EQ(recipients(events[0]), ids({"Priya", "Leo", "Mina"}));

    ASSERT_EQ(app.call(verb::delete_, "/api/chat/messages/" + id, "Leo").status, 200);
    events = app.take_events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, "message_deleted");
    // Compared as a whole object: the event holds the id and nothing else, so the deleted text
    // isn't sent out again.
    EXPECT_EQ(events[0].data, (json{{"id", id}}));
    EXPECT_EQ(recipients(events[0]), ids({"Priya", "Leo", "Mina"}));
    // The deleted message disappears from the history; no placeholder stays in its place.
    EXPECT_TRUE(app.call(verb::get, "/api/chat/channels/" + channel + "/messages", "Priya")
                    .json["data"]
                    .empty());
}

TEST_F(ChatRoutes, NewMessageReachesEveryMemberAuthorIncluded) {
    std::string channel = app.group("Priya", {"Leo"});
    // Sent through app.call() and not app.say(), because the event it causes is what this test
    // looks at.
    Reply reply = app.call(verb::post, "/api/chat/channels/" + channel + "/messages", "Leo",
                           {{"body", " hello "}});
    ASSERT_EQ(reply.status, 201);
    auto events = app.take_events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, "message");
    EXPECT_EQ(recipients(events[0]), ids({"Priya", "Leo"}));
    const json& message = events[0].data;
    EXPECT_EQ(message["body"], "hello");
    EXPECT_EQ(message["channelId"], channel);
    EXPECT_EQ(message["author"]["id"], app.id("Leo"));
    EXPECT_TRUE(message["attachments"].empty());
    EXPECT_TRUE(message["editedAt"].is_null());
    // Text that is empty after trimming is refused when there is no attachment either.
    EXPECT_EQ(app.call(verb::post, "/api/chat/channels/" + channel + "/messages", "Leo",
                       {{"body", "   "}})
                  .status,
              400);
}

TEST_F(ChatRoutes, MessageTextIsHeldToTenThousandCharactersAsTheBrowserCountsThem) {
    const std::string channel = app.group("Priya", {"Leo"});
    const std::string id = app.say(channel, "Priya", "first")["id"];
    const std::string emoji = "\xF0\x9F\x98\x80"; // two UTF-16 units, like the composer counts
    std::string emoji_limit;
    // 5,000 emoji make 10,000 UTF-16 units, but 5,000 code points and 20,000 bytes. Counting bytes
    // would refuse the text at the limit, and counting code points would accept the one that is
    // one over.
    for (int i = 0; i < 5'000; ++i)
        emoji_limit += emoji;
    struct Case {
        const char* label;
        std::string body;
        int status;
    };
    // The trimmed row is 10,003 characters as sent, with two spaces in front and a newline behind,
    // and still passes because the limit applies after trimming.
    const Case cases[] = {
        {"at the limit", std::string(10'000, 'a'), 201},
        {"at the limit with spaces trimmed", "  " + std::string(10'000, 'a') + "\n", 201},
        {"wide characters at the limit", emoji_limit, 201},
        {"one over", std::string(10'001, 'a'), 400},
        {"wide characters one over", emoji_limit + "a", 400},
        {"a pasted flood", std::string(200'000, 'a'), 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Reply sent = app.call(verb::post, "/api/chat/channels/" + channel + "/messages",
                                    "Priya", {{"body", c.body}});
        // The same text is also tried as an edit of one existing message, so both ways of writing
        // share the limit.
        const Reply edited =
            app.call(verb::patch, "/api/chat/messages/" + id, "Priya", {{"body", c.body}});
        EXPECT_EQ(sent.status, c.status);
        // An accepted edit answers 200 where a send answers 201; refusals are the same for both.
        EXPECT_EQ(edited.status, c.status == 201 ? 200 : c.status);
        if (c.status == 400) {
            EXPECT_EQ(sent.json["error"], "The message can be at most 10,000 characters.");
            EXPECT_EQ(edited.json["error"], "The message can be at most 10,000 characters.");
        }
    }
    const auto events = app.take_events();
    // Three accepted rows, each with one send and one edit, make 6 events.
    EXPECT_EQ(events.size(), 6u) << "only the accepted sends and edits went out";
}

TEST_F(ChatRoutes, RefusedTokensAreAnswered401OnEveryRoute) {
    // Revocation goes by token id. The token built below under this id has an hour left, so the
    // revocation is the one reason to refuse it.
    ASSERT_TRUE(app.app().services().sessions.revoke_token(
        "t_revoked", std::chrono::system_clock::now() + std::chrono::hours(1)));
    struct Case {
        const char* label;
        std::string token;
    };
    // The expired token gets a negative lifetime, so its end is already a minute past when it is
    // made.
    const Case cases[] = {
        {"missing", ""},
        {"malformed", "not.a.token"},
        {"revoked", app.token("Priya", std::chrono::hours(1), "t_revoked")},
        {"expired", app.token("Priya", -std::chrono::minutes(1))},
    };
    // No conversation, message or attachment with these ids has been created. A 401 instead of a
    // 404 therefore shows that the token is checked before anything is looked up.
    const std::pair<verb, const char*> routes[] = {
        {verb::get, "/api/chat/users"},
        {verb::get, "/api/chat/channels"},
        {verb::post, "/api/chat/channels"},
        {verb::post, "/api/chat/channels/c1/read"},
        {verb::patch, "/api/chat/channels/c1"},
        {verb::post, "/api/chat/channels/c1/members"},
        {verb::delete_, "/api/chat/channels/c1/members/u1"},
        {verb::patch, "/api/chat/channels/c1/members/u1"},
        {verb::post, "/api/chat/channels/c1/avatar"},
        {verb::delete_, "/api/chat/channels/c1/avatar"},
        {verb::get, "/api/chat/channels/c1/messages"},
        {verb::post, "/api/chat/channels/c1/messages"},
        {verb::patch, "/api/chat/messages/m1"},
        {verb::delete_, "/api/chat/messages/m1"},
        {verb::post, "/api/chat/attachments/upload"},
        {verb::post, "/api/chat/attachments/a1/share"},
        {verb::delete_, "/api/chat/attachments/a1"},
        {verb::get, "/api/chat/attachments/a1/download"},
        {verb::get, "/api/chat/attachments/a1/preview"},
        {verb::post, "/api/chat/library/upload"},
        {verb::get, "/api/chat/library"},
    };
    for (const Case& c : cases)
        for (const auto& [method, path] : routes) {
            SCOPED_TRACE(std::string(c.label) + " " + path);
            // One body goes to every route, including uploads that expect a form, so a 400 here
            // would mean the body was read before the token. Four tokens on 21 routes make 84
            // requests.
            const Reply reply = app.call_with_token(method, path, c.token, {{"body", "x"}});
            EXPECT_EQ(reply.status, 401);
            EXPECT_EQ(reply.json["error"], "Your session has ended. Please sign in again.");
        }
    EXPECT_TRUE(app.take_events().empty());
}

TEST_F(ChatRoutes, MessagesPageNewestFirstPageOldestFirstWithinIt) {
    std::string channel = app.group("Priya", {"Leo"});
    // With pages of 50, the 120 messages split into m70 to m119, m20 to m69 and m0 to m19, the
    // last page holding 20.
    for (int i = 0; i < 120; ++i)
        app.say(channel, "Leo", "m" + std::to_string(i));
    const std::string base = "/api/chat/channels/" + channel + "/messages";
    Reply page = app.call(verb::get, base, "Priya");
    ASSERT_EQ(page.json["data"].size(), 50u);
    EXPECT_EQ(page.json["data"][0]["body"], "m70");
    EXPECT_EQ(page.json["data"][49]["body"], "m119");
    EXPECT_EQ(page.json["meta"]["hasMore"], true);

    // The first entry is the oldest on the page, so it is the cursor for going further back. The
    // cursor message itself isn't repeated: after m70 the next page ends with m69.
    std::string cursor = page.json["data"][0]["id"];
    page = app.call(verb::get, base + "?before=" + cursor, "Priya");
    EXPECT_EQ(page.json["data"][0]["body"], "m20");
    EXPECT_EQ(page.json["data"][49]["body"], "m69");
    page =
        app.call(verb::get, base + "?before=" + std::string(page.json["data"][0]["id"]), "Priya");
    ASSERT_EQ(page.json["data"].size(), 20u);
    EXPECT_EQ(page.json["data"][0]["body"], "m0");
    EXPECT_EQ(page.json["meta"]["hasMore"], false);
    // An unknown cursor is an error, not an empty page, which would look like the start of the
    // history.
    EXPECT_EQ(app.call(verb::get, base + "?before=msg_unknown", "Priya").status, 400);
}

TEST_F(ChatRoutes, HistoryPagesBackToTheFirstMessageExactlyOnceEach) {
    std::string channel = app.group("Priya", {"Leo"});
    // 250 is exactly five pages of 50. The last page is full as well, so a server that took a full
    // page to mean more would be caught by the page count.
    for (int i = 0; i < 250; ++i)
        app.say(channel, i % 2 == 0 ? "Leo" : "Priya", "h" + std::to_string(i));
    const std::string base = "/api/chat/channels/" + channel + "/messages";
    std::vector<std::string> newest_first;
    std::string cursor;
    int pages = 0;
    // The limit of 10 pages ends the loop if hasMore never turns false; the check for 5 pages then
    // fails.
    for (bool more = true; more && pages < 10; ++pages) {
        std::string target = base;
        if (!cursor.empty())
            target += "?before=" + cursor;
        Reply page = app.call(verb::get, target, "Leo");
        ASSERT_EQ(page.status, 200) << page.body;
        const json& messages = page.json["data"];
        ASSERT_EQ(messages.size(), 50u);
        // A page runs from oldest to newest, so it is read backwards to give one continuous
        // newest-first list.
        for (auto it = messages.rbegin(); it != messages.rend(); ++it)
            newest_first.push_back((*it)["body"]);
        more = page.json["meta"]["hasMore"];
        // After the last round this holds the id of h0, which the check at the end uses to ask for
        // what came before it.
        cursor = messages[0]["id"];
    }
    EXPECT_EQ(pages, 5);
    ASSERT_EQ(newest_first.size(), 250u);
    for (int i = 0; i < 250; ++i)
        EXPECT_EQ(newest_first[i], "h" + std::to_string(249 - i));
    // Before the first message there is nothing, and the service says so.
    Reply start = app.call(verb::get, base + "?before=" + cursor, "Leo");
    EXPECT_TRUE(start.json["data"].empty());
    EXPECT_EQ(start.json["meta"]["hasMore"], false);
}

TEST_F(ChatRoutes, HistoryPagesForwardFromAMessageToTheLatestExactlyOnceEach) {
    std::string channel = app.group("Priya", {"Leo"});
    // Collects the message ids in sending order, so ids[5] belongs to f5. Inside this test the
    // name hides the fixture's ids() helper.
    std::vector<std::string> ids;
    for (int i = 0; i < 120; ++i)
        ids.push_back(app.say(channel, "Leo", "f" + std::to_string(i))["id"]);
    const std::string base = "/api/chat/channels/" + channel + "/messages";
    std::vector<std::string> oldest_first;
    // Starting after f5 leaves f6 to f119, which is 114 messages.
    std::string cursor = ids[5];
    for (bool more = true; more;) {
        std::string target = base + "?after=";
        target += cursor;
        Reply page = app.call(verb::get, target, "Priya");
        ASSERT_EQ(page.status, 200) << page.body;
        const json& messages = page.json["data"];
        // An empty page has no last message to continue from, so the test has to stop here before
        // back() is called.
        ASSERT_FALSE(messages.empty());
        for (const json& message : messages)
            oldest_first.push_back(message["body"]);
        more = page.json["meta"]["hasMore"];
        cursor = messages.back()["id"];
        // Stops the loop if messages repeat. Together with the check for empty pages it guarantees
        // an end, since the list grows each round and can't pass 114.
        ASSERT_LE(oldest_first.size(), 114u);
    }
    ASSERT_EQ(oldest_first.size(), 114u);
    for (std::size_t i = 0; i < oldest_first.size(); ++i)
        EXPECT_EQ(oldest_first[i], "f" + std::to_string(i + 6));
    // Asking for what follows the latest message is a normal question with an empty answer, unlike
    // the refused cursors below.
    Reply end = app.call(verb::get, base + "?after=" + ids.back(), "Priya");
    EXPECT_TRUE(end.json["data"].empty());
    EXPECT_EQ(end.json["meta"]["hasMore"], false);

    // Priya is a member of this conversation too, so its message is refused as a cursor because it
    // belongs elsewhere, not because she can't see it.
    std::string other = app.group("Leo", {"Priya"});
    const std::string elsewhere = app.say(other, "Leo", "elsewhere")["id"];
    // An unknown message, a message of another conversation, and both directions at once. The last
    // uses valid ids, so the combination itself is what gets refused.
    for (const std::string& query : {std::string("?after=msg_unknown"), "?after=" + elsewhere,
                                     "?before=" + ids[9] + "&after=" + ids[1]})
        EXPECT_EQ(app.call(verb::get, base + query, "Priya").status, 400) << query;
}

TEST_F(ChatRoutes, OnlyAdminsRunAGroupButAnyoneMayLeave) {
    std::string channel = app.group("Priya", {"Leo", "Mina"});
    const std::string base = "/api/chat/channels/" + channel;
    // Leo is a plain member. He can see the group, so each refusal is a 403 and not a 404,
    // including his attempt to make himself admin.
    EXPECT_EQ(app.call(verb::patch, base, "Leo", {{"name", "Mine now"}}).status, 403);
    EXPECT_EQ(app.call(verb::patch, base, "Leo", {{"archived", true}}).status, 403);
    EXPECT_EQ(
        app.call(verb::post, base + "/members", "Leo", {{"userIds", {app.id("Jordan")}}}).status,
        403);
    EXPECT_EQ(app.call(verb::delete_, base + "/members/" + app.id("Mina"), "Leo").status, 403);
    EXPECT_EQ(app.call(verb::patch, base + "/members/" + app.id("Leo"), "Leo", {{"isAdmin", true}})
                  .status,
              403);
    EXPECT_EQ(app.call(verb::delete_, base + "/avatar", "Leo").status, 403);
    EXPECT_TRUE(app.take_events().empty());

    ASSERT_EQ(app.call(verb::patch, base, "Priya", {{"name", " Renamed "}}).status, 200);
    auto events = app.take_events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, "channel_updated");
    EXPECT_EQ(recipients(events[0]), ids({"Priya", "Leo", "Mina"}));

    ASSERT_EQ(
        app.call(verb::post, base + "/members", "Priya", {{"userIds", {app.id("Jordan")}}}).status,
        200);
    events = app.take_events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, "members_updated");
    // The new member is told as well, although he wasn't in the group when the request came in.
    EXPECT_EQ(recipients(events[0]), ids({"Priya", "Leo", "Mina", "Jordan"}));

    // The same route serves removing and leaving; the user id in the path makes the difference.
    // Leo may not remove Mina but may remove himself.
    ASSERT_EQ(app.call(verb::delete_, base + "/members/" + app.id("Mina"), "Leo").status, 403);
    ASSERT_EQ(app.call(verb::delete_, base + "/members/" + app.id("Leo"), "Leo").status, 200);
    events = app.take_events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(recipients(events[0]),
              ids({"Priya", "Leo", "Mina", "Jordan"})); // the leaver hears it too
    // Once he has left, Leo is an outsider and no longer gets even the messages from his time in
    // the group.
    EXPECT_EQ(app.call(verb::get, base + "/messages", "Leo").status, 404);

    // The last admin leaving hands the group to the longest-standing member.
    ASSERT_EQ(app.call(verb::delete_, base + "/members/" + app.id("Priya"), "Priya").status, 200);
    // Mina has been in the group since its creation and Jordan was added later, so the role passes
    // to her. This group is her only conversation, hence the first entry.
    json mina_view = channels("Mina")[0];
    EXPECT_EQ(mina_view["isAdmin"], true);
    EXPECT_EQ(mina_view["name"], "Renamed");
}

TEST_F(ChatRoutes, AGroupKeepsAtLeastOneAdmin) {
    std::string channel = app.group("Priya", {"Leo"});
    const std::string base = "/api/chat/channels/" + channel + "/members/";
    // Priya is the only admin, so stepping down would leave the group without one. The 409 says
    // the state forbids it, not that she lacks the right.
    EXPECT_EQ(app.call(verb::patch, base + app.id("Priya"), "Priya", {{"isAdmin", false}}).status,
              409);
    // The order matters: once Leo is an admin, the same request that was refused above succeeds.
    ASSERT_EQ(app.call(verb::patch, base + app.id("Leo"), "Priya", {{"isAdmin", true}}).status,
              200);
    ASSERT_EQ(app.call(verb::patch, base + app.id("Priya"), "Priya", {{"isAdmin", false}}).status,
              200);
    EXPECT_EQ(channels("Priya")[0]["isAdmin"], false);
    EXPECT_EQ(channels("Leo")[0]["isAdmin"], true);
}

TEST_F(ChatRoutes, ArchivedGroupsListApartAndAreReadOnly) {
    std::string channel = app.group("Priya", {"Leo"});
    const std::string base = "/api/chat/channels/" + channel;
    ASSERT_EQ(app.call(verb::patch, base, "Priya", {{"archived", true}}).status, 200);
    // Without the archived query the list leaves the group out, for members as well as for the
    // admin who archived it.
    EXPECT_TRUE(channels("Leo").empty());
    json archived = channels("Leo", "?archived=true");
    ASSERT_EQ(archived.size(), 1u);
    EXPECT_FALSE(archived[0]["archivedAt"].is_null());
    // Writing conflicts with the archived state and gives 409, while reading the history still
    // works.
    EXPECT_EQ(app.call(verb::post, base + "/messages", "Leo", {{"body", "hi"}}).status, 409);
    EXPECT_EQ(app.call(verb::get, base + "/messages", "Leo").status, 200);
    ASSERT_EQ(app.call(verb::patch, base, "Priya", {{"archived", false}}).status, 200);
    EXPECT_EQ(channels("Leo").size(), 1u);
    // The value must be a JSON boolean; the text "yes" isn't converted.
    EXPECT_EQ(app.call(verb::patch, base, "Priya", {{"archived", "yes"}}).status, 400);
}

TEST_F(ChatRoutes, DirectConversationsHaveNoGroupSettings) {
    Reply direct = app.call(verb::post, "/api/chat/channels", "Priya",
                            {{"type", "DIRECT"}, {"memberIds", {app.id("Leo")}}});
    const std::string base = "/api/chat/channels/" + std::string(direct.json["data"]["id"]);
    // Priya takes part in this conversation and even started it, so the 400 is about its type and
    // not about her rights. Leaving is refused in the same way as renaming.
    EXPECT_EQ(app.call(verb::patch, base, "Priya", {{"name", "x"}}).status, 400);
    EXPECT_EQ(app.call(verb::delete_, base + "/members/" + app.id("Priya"), "Priya").status, 400);
}

} // namespace
} // namespace orvane::server::chat
