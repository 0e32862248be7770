/*
 * Drives the scrum board, sprint and item routes as named people and checks the status, the JSON
 * and what is still stored afterwards. A test builds its board, sprints and items through the
 * fixture's helpers, which post as Priya unless told otherwise and hand back the reply's data. Ids
 * from one reply go into the path or body of the next call, so the order of calls within a test
 * matters. Refusals are checked through the same helper with another expected status, or through
 * app.call directly where the error text matters too. GoogleTest builds a new fixture for each
 * test, so boards made in one are not visible in another through the fixture's app.
 */
#include "chat_test_app.h"

#include <gtest/gtest.h>

#include <set>

namespace orvane::server::chat::testing_support {
namespace {

using http::verb;
using nlohmann::json;

class ScrumRoutes : public ::testing::Test {
  protected:
    ChatTestApp app;

    // Sends one call and unwraps its "data" member. The status is checked with EXPECT because
    // ASSERT cannot be used in a function that returns a value, so the test goes on after a
    // mismatch. A caller that then reads .at("id") from the null result gets an exception, which
    // also fails the test.
    json data(verb method, const std::string& target, const std::string& as,
              const json& body = nullptr, int expected = 200) {
        const Reply reply = app.call(method, target, as, body);
        EXPECT_EQ(reply.status, expected) << method << " " << target << ": " << reply.body;
        // An error reply has no "data", so callers that expect a 4xx get a null json and can
        // ignore it.
        return reply.json.contains("data") ? reply.json.at("data") : json();
    }

    // Expects 201, so a plain call to this helper is itself a check that the person may create
    // boards.
    std::string board(const std::string& name, const std::string& as = "Priya") {
        return data(verb::post, "/api/scrum/boards", as, {{"name", name}}, 201).at("id");
    }

    std::string sprint(const std::string& board_id, const std::string& name) {
        return data(verb::post, "/api/scrum/boards/" + board_id + "/sprints", "Priya",
                    {{"name", name}}, 201)
            .at("id");
    }

    // The sprint is taken as json rather than a string so that nullptr can be passed. The member
    // is then sent as an explicit null, which puts the item in the backlog instead of a sprint.
    json item(const std::string& board_id, const std::string& title, const json& sprint_id,
              const std::string& status = "TODO") {
        return data(verb::post, "/api/scrum/boards/" + board_id + "/items", "Priya",
                    {{"title", title}, {"status", status}, {"sprintId", sprint_id}}, 201);
    }

    // Lists one view of a board, where the view is a sprint id or the word "backlog". The titles
    // keep the order of the reply, so comparing the result checks sorting as well as membership.
    std::vector<std::string> titles(const std::string& board_id, const std::string& view) {
        std::vector<std::string> titles;
        const std::string target = "/api/scrum/boards/" + board_id + "/items?sprintId=" + view;
        for (const json& row : data(verb::get, target, "Priya"))
            titles.push_back(row.at("title"));
        return titles;
    }
};

TEST_F(ScrumRoutes, BoardsSprintsAndItemsRoundTrip) {
    // The spaces around the name are there to be trimmed: the list below must show "Website
    // relaunch" without them.
    const std::string board_id = board("  Website relaunch  ");
    // Leo reads what Priya made, which shows that a board belongs to the company and not just to
    // its creator.
    const json boards = data(verb::get, "/api/scrum/boards", "Leo");
    ASSERT_EQ(boards.size(), 1u);
    // The whole object is compared, so an extra member would fail, and so would a "project" that
    // is left out instead of being null.
    EXPECT_EQ(boards[0],
              json({{"id", board_id}, {"name", "Website relaunch"}, {"project", nullptr}}));

    const std::string sprint_id = sprint(board_id, "Sprint 1");
    // Starting a sprint stamps its start date though the request sends no date. The end date stays
    // null until the sprint is completed at the end of this test.
    const json started =
        data(verb::patch, "/api/scrum/sprints/" + sprint_id, "Priya", {{"status", "ACTIVE"}});
    EXPECT_EQ(started.at("status"), "ACTIVE");
    EXPECT_TRUE(started.at("startDate").is_string());
    EXPECT_TRUE(started.at("endDate").is_null());

    // New items go to the end of their sprint: the first gets sort order 0 and the second 1. The
    // backlog item is made after both so that it cannot disturb these numbers.
    const json first = item(board_id, "Hero image", sprint_id);
    const json second = item(board_id, "Footer links", sprint_id);
    item(board_id, "Later idea", nullptr, "BACKLOG");
    EXPECT_EQ(first.at("sortOrder"), 0);
    EXPECT_EQ(second.at("sortOrder"), 1);
    EXPECT_EQ(first.at("sprintId"), sprint_id);
    EXPECT_FALSE(first.contains("ticket"));

    // Changes eight fields in one request. The sort order jumps from 0 to 3, which need not be
    // next to an existing number.
    const json changed =
        data(verb::patch, "/api/scrum/items/" + first.at("id").get<std::string>(), "Priya",
             {{"title", "Hero image v2"},
              {"description", "Use the new photo"},
              {"status", "IN_PROGRESS"},
              {"priority", "HIGH"},
              {"dueDate", "2026-03-01"},
              {"storyPoints", 5},
              {"assigneeId", app.id("Leo")},
              {"sortOrder", 3}});
    EXPECT_EQ(changed.at("title"), "Hero image v2");
    EXPECT_EQ(changed.at("description"), "Use the new photo");
    EXPECT_EQ(changed.at("status"), "IN_PROGRESS");
    EXPECT_EQ(changed.at("priority"), "HIGH");
    // A due date is sent as a plain day and comes back as midnight UTC in full ISO form, so the
    // two texts differ on purpose.
    EXPECT_EQ(changed.at("dueDate"), "2026-03-01T00:00:00.000Z");
    EXPECT_EQ(changed.at("storyPoints"), 5);
    EXPECT_EQ(changed.at("sortOrder"), 3);
    // The request names the assignee by id, but the reply carries a person object under
    // "assignee".
    EXPECT_EQ(changed.at("assignee").at("fullName"), "Leo Martins");

    // A null clears a field, while a field left out keeps its value: the title is not sent here
    // and is still "Hero image v2" in the backlog listing below.
    const json cleared =
        data(verb::patch, "/api/scrum/items/" + first.at("id").get<std::string>(), "Priya",
             {{"description", nullptr},
              {"priority", nullptr},
              {"dueDate", nullptr},
              {"storyPoints", nullptr},
              {"assigneeId", nullptr},
              {"sprintId", nullptr},
              {"status", "BACKLOG"}});
    // Reading with at() throws on a missing member, so a cleared field has to be present as null.
    for (const char* field :
         {"description", "priority", "dueDate", "storyPoints", "assignee", "sprintId"})
        EXPECT_TRUE(cleared.at(field).is_null()) << field;

    // Clearing the sprint moved the item between views, so the sprint keeps just the second item.
    // In the backlog the moved item, whose sort order was set to 3, comes after the one created
    // there.
    EXPECT_EQ(titles(board_id, sprint_id), std::vector<std::string>{"Footer links"});
    EXPECT_EQ(titles(board_id, "backlog"),
              (std::vector<std::string>{"Later idea", "Hero image v2"}));

    // The second item was the last one in the sprint, so the sprint's list must now be empty while
    // still answering 200.
    data(verb::delete_, "/api/scrum/items/" + second.at("id").get<std::string>(), "Priya");
    EXPECT_TRUE(titles(board_id, sprint_id).empty());

    // Completing is what stamps the end date, just as starting stamped the start date.
    const json completed =
        data(verb::patch, "/api/scrum/sprints/" + sprint_id, "Priya", {{"status", "COMPLETED"}});
    EXPECT_EQ(completed.at("status"), "COMPLETED");
    EXPECT_TRUE(completed.at("endDate").is_string());
}

// The list is written row by row as text: every row must read exactly as the item's own reply,
// with each member present, texts escaped and fractional sort orders kept.
TEST_F(ScrumRoutes, TheListShowsEveryItemAsItsOwnReplyDoes) {
    const std::string board_id = board("Shapes");
    const std::string sprint_id = sprint(board_id, "Sprint 1");
    // The avatar is set through the user service, not a route, so that the assignee below has a
    // real avatarUrl to compare instead of null.
    auto& services = app.app().services();
    ASSERT_TRUE(services.users.set_avatar(app.id("Leo"), std::string("leo-face.png")));
    // Mixes characters that need JSON escapes (newline, tab, quotes, backslash) with two- and
    // three-byte UTF-8 and a closing script tag. A row written as text with one escape missed
    // would not parse, or would parse to another string.
    const std::string hostile = "Line one\nline \"two\" \\ tab\t Zoë ✓ </script>";

    // The two items are opposite cases: this one leaves its optional fields null, while the next
    // has them filled in by a patch.
    const json bare = item(board_id, "Bare", sprint_id);
    const std::string full_id = item(board_id, "Full", sprint_id).at("id");
    const json full = data(verb::patch, "/api/scrum/items/" + full_id, "Priya",
                           {{"description", hostile},
                            {"priority", "LOW"},
                            {"dueDate", "2026-03-01"},
                            {"storyPoints", 3},
                            {"assigneeId", app.id("Leo")},
                            {"sortOrder", 2.5}});
    EXPECT_EQ(full.at("description"), hostile);
    // 2.5 has an exact binary form, so plain equality is enough. A sort order cut to an integer
    // would come back as 2.
    EXPECT_EQ(full.at("sortOrder"), 2.5);
    EXPECT_EQ(full.at("assignee"), json({{"id", app.id("Leo")},
                                         {"fullName", "Leo Martins"},
                                         {"avatarUrl", services.file_url("leo-face.png")}}));
    // Collects the names from the bare item, which proves that the optional members are present
    // even when null. "ticket" is not among them.
    std::set<std::string> members;
    for (const auto& [name, value] : bare.items())
        members.insert(name);
    EXPECT_EQ(members, (std::set<std::string>{"id", "boardId", "title", "description", "status",
                                              "priority", "dueDate", "storyPoints", "sortOrder",
                                              "sprintId", "assignee"}));

    const json listed =
        data(verb::get, "/api/scrum/boards/" + board_id + "/items?sprintId=" + sprint_id, "Priya");
    // nlohmann's comparison ignores the order of members in an object but not the order of an
    // array. The bare item has to come first because its sort order, 0, is below 2.5.
    EXPECT_EQ(listed, json::array({bare, full}));
}

// The calls form one walk through the states, so their order is the test. Each 409 must leave both
// sprints as they were, or a later step would fail.
TEST_F(ScrumRoutes, OneSprintRunsAtATimeAndSprintsOnlyMoveForward) {
    const std::string board_id = board("Ops");
    const std::string one = sprint(board_id, "One");
    const std::string two = sprint(board_id, "Two");
    data(verb::patch, "/api/scrum/sprints/" + one, "Priya", {{"status", "ACTIVE"}});
    // Refused because One is active on the same board. The identical call succeeds further down,
    // once One is completed.
    data(verb::patch, "/api/scrum/sprints/" + two, "Priya", {{"status", "ACTIVE"}}, 409);
    // A sprint that has not been started cannot be completed directly.
    data(verb::patch, "/api/scrum/sprints/" + two, "Priya", {{"status", "COMPLETED"}}, 409);
    // Going back from active to planned is refused too.
    data(verb::patch, "/api/scrum/sprints/" + one, "Priya", {{"status", "PLANNED"}}, 409);
    data(verb::patch, "/api/scrum/sprints/" + one, "Priya", {{"status", "COMPLETED"}});
    data(verb::patch, "/api/scrum/sprints/" + two, "Priya", {{"status", "ACTIVE"}});
    const json sprints = data(verb::get, "/api/scrum/boards/" + board_id + "/sprints", "Priya");
    ASSERT_EQ(sprints.size(), 2u);
    // The list puts the sprint created first at index 0, so these two lines read One and then Two.
    EXPECT_EQ(sprints[0].at("status"), "COMPLETED");
    EXPECT_EQ(sprints[1].at("status"), "ACTIVE");
}

TEST_F(ScrumRoutes, AnotherCompanySeesNothingAndChangesNothing) {
    const std::string board_id = board("Private");
    const std::string sprint_id = sprint(board_id, "Sprint 1");
    const std::string item_id = item(board_id, "Secret", sprint_id).at("id");

    EXPECT_TRUE(data(verb::get, "/api/scrum/boards", "Olga").empty());
    // Both bodies are valid, so the 404s below come from the board, sprint or item not being
    // Olga's and not from a bad field.
    const json named = {{"name", "Mine now"}};
    const json task = {{"title", "Mine now"}, {"status", "TODO"}};
    // Olga's company has no Projects, so ending a connection is refused before any board is
    // looked up.
    const std::tuple<verb, std::string, json, int> attempts[] = {
        {verb::get, "/api/scrum/boards/" + board_id + "/sprints", nullptr, 404},
        {verb::get, "/api/scrum/boards/" + board_id + "/items?sprintId=backlog", nullptr, 404},
        {verb::post, "/api/scrum/boards/" + board_id + "/sprints", named, 404},
        {verb::post, "/api/scrum/boards/" + board_id + "/items", task, 404},
        {verb::post, "/api/scrum/boards/" + board_id + "/disconnect", json::object(), 403},
        {verb::patch, "/api/scrum/sprints/" + sprint_id, {{"status", "ACTIVE"}}, 404},
        {verb::patch, "/api/scrum/items/" + item_id, task, 404},
        {verb::delete_, "/api/scrum/items/" + item_id, nullptr, 404},
        {verb::delete_, "/api/scrum/boards/" + board_id, nullptr, 404},
    };
    // Calls the app directly instead of using data(), because the raw body is needed to check that
    // a refusal does not give away the board's name.
    for (const auto& [method, target, body, status] : attempts) {
        const Reply reply = app.call(method, target, "Olga", body);
        EXPECT_EQ(reply.status, status) << target << ": " << reply.body;
        EXPECT_EQ(reply.body.find("Private"), std::string::npos) << target;
    }
    // Read back as Priya: the title is not "Mine now", and neither the item nor its board was
    // deleted.
    EXPECT_EQ(titles(board_id, sprint_id), std::vector<std::string>{"Secret"});

    // Nor can a task be given to someone of another company.
    data(verb::patch, "/api/scrum/items/" + item_id, "Priya", {{"assigneeId", app.id("Olga")}},
         400);
    // Olga can make a board of her own, so the refusals above were about whose board it was and
    // not about her access to chat.
    const std::string elsewhere = board("Theirs", "Olga");
    // Written out because the sprint() helper posts as Priya, who cannot reach this board.
    const std::string their_sprint = data(verb::post, "/api/scrum/boards/" + elsewhere + "/sprints",
                                          "Olga", {{"name", "S"}}, 201)
                                         .at("id");
    // The item is Priya's and is found, so the answer is 400 for the sprint in the body and not
    // 404 for the path.
    data(verb::patch, "/api/scrum/items/" + item_id, "Priya", {{"sprintId", their_sprint}}, 400);
}

TEST_F(ScrumRoutes, BoardsNeedChatAndTheProjectsConnectionNeedsProjects) {
    const std::string board_id = board("Gated");
    const std::string item_id = item(board_id, "Keep me", nullptr, "BACKLOG").at("id");

    // Theo, a trainee, opens Projects but not chat, so the app (boards included) is closed.
    const std::string chat_refusal = "Team chat is not enabled for your account.";
    // Some ids here, such as "anything" and "pr_x", are made up. Expecting 403 for them as well
    // requires the access check to come before the lookup, which would otherwise answer 404.
    const std::tuple<verb, std::string, json> every_route[] = {
        {verb::get, "/api/scrum/boards", nullptr},
        {verb::post, "/api/scrum/boards", {{"name", "Trainee board"}}},
        {verb::delete_, "/api/scrum/boards/" + board_id, nullptr},
        {verb::post, "/api/scrum/boards/" + board_id + "/connect", {{"projectId", "pr_x"}}},
        {verb::post, "/api/scrum/boards/" + board_id + "/disconnect", json::object()},
        {verb::get, "/api/scrum/project-options", nullptr},
        {verb::get, "/api/scrum/boards/" + board_id + "/sprints", nullptr},
        {verb::post, "/api/scrum/boards/" + board_id + "/sprints", {{"name", "S"}}},
        {verb::patch, "/api/scrum/sprints/anything", {{"status", "ACTIVE"}}},
        {verb::get, "/api/scrum/boards/" + board_id + "/items?sprintId=backlog", nullptr},
        {verb::post,
         "/api/scrum/boards/" + board_id + "/items",
         {{"title", "T"}, {"status", "TODO"}, {"sprintId", nullptr}}},
        {verb::patch, "/api/scrum/items/" + item_id, {{"title", "Changed"}}},
        {verb::delete_, "/api/scrum/items/" + item_id, nullptr},
    };
    for (const auto& [method, target, body] : every_route) {
        const Reply reply = app.call(method, target, "Theo", body);
        EXPECT_EQ(reply.status, 403) << method << " " << target << ": " << reply.body;
        // value() falls back to an empty string when "error" is missing, so the comparison fails
        // with a message instead of throwing.
        EXPECT_EQ(reply.json.value("error", ""), chat_refusal) << target;
        EXPECT_EQ(reply.body.find("Gated"), std::string::npos) << target;
    }
    // One unchanged title shows that Theo's rename, deletion and new item had no effect.
    EXPECT_EQ(titles(board_id, "backlog"), std::vector<std::string>{"Keep me"});

    // With Projects taken from plain users, Priya keeps her boards but not the connection.
    data(verb::put, "/api/company/module-access", "Jordan",
         {{"access", {{{"role", "USER"}, {"module", "PROJECTS"}, {"allowed", false}}}}});
    const std::string projects_refusal = "Projects is not enabled for your account.";
    // Connecting, disconnecting and creating a board from a project are gated by Projects. The
    // last entry differs from the plain creation at the end of this test just by its projectId.
    const std::tuple<verb, std::string, json> connection_routes[] = {
        {verb::post, "/api/scrum/boards/" + board_id + "/connect", {{"projectId", "pr_x"}}},
        {verb::post, "/api/scrum/boards/" + board_id + "/connect", {{"newProjectSpaceId", "sp"}}},
        {verb::post, "/api/scrum/boards/" + board_id + "/disconnect", json::object()},
        {verb::post, "/api/scrum/boards", {{"name", "From a project"}, {"projectId", "pr_x"}}},
    };
    for (const auto& [method, target, body] : connection_routes) {
        const Reply reply = app.call(method, target, "Priya", body);
        EXPECT_EQ(reply.status, 403) << target << ": " << reply.body;
        EXPECT_EQ(reply.json.value("error", ""), projects_refusal) << target;
    }
    // This route answers 200 with "available" false instead of 403, so a caller can ask without
    // handling an error.
    EXPECT_FALSE(data(verb::get, "/api/scrum/project-options", "Priya").at("available"));
    // Still one board, so neither Theo's "Trainee board" nor Priya's "From a project" was stored
    // before the refusal.
    EXPECT_EQ(data(verb::get, "/api/scrum/boards", "Priya").size(), 1u);
    board("Plain board");
}

TEST_F(ScrumRoutes, BadFieldsAreRefusedWithASentence) {
    const std::string board_id = board("Checks");
    const std::string item_id = item(board_id, "Valid", nullptr, "BACKLOG").at("id");
    // Each entry changes a single field, so a refusal can only be about that field. The list mixes
    // wrong types, lengths and numbers past a limit, unknown words and a well-formed day that does
    // not exist, 30 February.
    const json bad_changes[] = {
        {{"title", ""}},
        {{"title", "   "}},
        {{"title", std::string(301, 'x')}},
        {{"title", 7}},
        {{"description", std::string(20001, 'd')}},
        {{"status", "DOING"}},
        {{"status", nullptr}},
        {{"priority", "CRITICAL"}},
        {{"dueDate", "2026-02-30"}},
        {{"dueDate", "01/03/2026"}},
        {{"dueDate", "2026-03-01; DROP TABLE scrum_items"}},
        {{"storyPoints", 1001}},
        {{"storyPoints", -1}},
        {{"storyPoints", 2.5}},
        {{"storyPoints", "5"}},
        {{"sortOrder", "first"}},
        {{"sprintId", 4}},
        {{"assigneeId", ""}},
    };
    for (const json& change : bad_changes) {
        const Reply reply = app.call(verb::patch, "/api/scrum/items/" + item_id, "Priya", change);
        EXPECT_EQ(reply.status, 400) << change.dump();
        EXPECT_TRUE(reply.json.at("error").is_string()) << change.dump();
    }
    // Asks without a sprintId and reads the board's one item: the refused titles must not have
    // been stored.
    const json kept = data(verb::get, "/api/scrum/boards/" + board_id + "/items", "Priya");
    EXPECT_EQ(kept[0].at("title"), "Valid");

    // The same field one character shorter than the refused 20001 is accepted, which pins the
    // limit at exactly 20000.
    const json description = data(verb::patch, "/api/scrum/items/" + item_id, "Priya",
                                  {{"description", std::string(20000, 'd')}});
    EXPECT_EQ(description.at("description").get<std::string>().size(), 20000u);

    // A new item needs a status, since leaving it out is refused and not defaulted. Connecting
    // needs one of projectId and newProjectSpaceId: the last two entries send neither and then
    // both.
    const std::pair<std::string, json> bad_creations[] = {
        {"/api/scrum/boards", {{"name", ""}}},
        {"/api/scrum/boards", {{"name", std::string(121, 'b')}}},
        {"/api/scrum/boards/" + board_id + "/sprints", json::object()},
        {"/api/scrum/boards/" + board_id + "/items", {{"title", "No status"}}},
        {"/api/scrum/boards/" + board_id + "/items", {{"title", "x"}, {"status", "LATER"}}},
        {"/api/scrum/boards/" + board_id + "/items",
         {{"title", "x"}, {"status", "TODO"}, {"sprintId", "ss_unknown"}}},
        {"/api/scrum/boards/" + board_id + "/connect", json::object()},
        {"/api/scrum/boards/" + board_id + "/connect",
         {{"projectId", "pr_1"}, {"newProjectSpaceId", "ps_1"}}},
    };
    for (const auto& [target, body] : bad_creations) {
        const Reply reply = app.call(verb::post, target, "Priya", body);
        EXPECT_EQ(reply.status, 400) << target << " " << body.dump();
        EXPECT_TRUE(reply.json.at("error").is_string());
    }
}

// The second board is the control: deleting the first must leave it and its item alone.
TEST_F(ScrumRoutes, DeletingABoardTakesItsSprintsAndItemsAlong) {
    const std::string doomed = board("Doomed");
    const std::string kept = board("Kept");
    const std::string doomed_sprint = sprint(doomed, "S1");
    const std::string doomed_item = item(doomed, "Gone", doomed_sprint).at("id");
    const std::string kept_item = item(kept, "Stays", nullptr, "BACKLOG").at("id");

    data(verb::delete_, "/api/scrum/boards/" + doomed, "Priya");
    // The old item and sprint ids must answer 404 by themselves, although their paths do not name
    // the deleted board.
    data(verb::patch, "/api/scrum/items/" + doomed_item, "Priya", {{"title", "x"}}, 404);
    data(verb::patch, "/api/scrum/sprints/" + doomed_sprint, "Priya", {{"status", "ACTIVE"}}, 404);
    data(verb::get, "/api/scrum/boards/" + doomed + "/sprints", "Priya", nullptr, 404);
    // Deleting the same board again is a 404, not a quiet success.
    data(verb::delete_, "/api/scrum/boards/" + doomed, "Priya", nullptr, 404);
    const json boards = data(verb::get, "/api/scrum/boards", "Priya");
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_EQ(boards[0].at("id"), kept);
    EXPECT_EQ(titles(kept, "backlog"), std::vector<std::string>{"Stays"});
}

TEST_F(ScrumRoutes, SignedOutCallsAreRefused) {
    // An empty token stands for nobody signed in and gives 401, unlike the 403 for a known person
    // without access.
    const Reply reply = app.call_with_token(verb::get, "/api/scrum/boards", "");
    EXPECT_EQ(reply.status, 401);
}

} // namespace
} // namespace orvane::server::chat::testing_support
