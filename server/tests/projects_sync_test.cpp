/*
 * Checks how a Scrum board and a project exchange records while connected, drift apart while
 * disconnected and merge on reconnecting. The tests change one side through its own routes and
 * then fetch the other side afresh, since the rows they hold are copies that do not follow later
 * edits. Requests go through one helper that checks the status and unwraps the reply, and rows are
 * then picked out by a field's value. Further tests cover moving started work into a sprint,
 * making a project from a board, and the refusals that keep a project to one board and one
 * company.
 */
#include "chat_test_app.h"

#include <gtest/gtest.h>

namespace orvane::server::chat::testing_support {
namespace {

using http::verb;
using nlohmann::json;

// A board and a project of the Projects module kept in step, driven through both surfaces
// as the two applications would.
class ProjectsSync : public ::testing::Test {
  protected:
    ChatTestApp app;
    std::string space_id;

    // Projects are created inside a space, so each test starts with one. Its id is also what lets
    // a board ask for a new project.
    void SetUp() override {
        space_id = data(verb::post, "/api/projects/spaces", {{"name", "Product"}}, 201).at("id");
    }

    // Sends a request as the named person and returns the reply's "data" part. A wrong status is
    // recorded without stopping, because a fatal assertion cannot be used in a function that
    // returns a value. A reply without "data", such as a refusal, comes back as null, and reading
    // a field from that with at() throws and so fails the test.
    json data(verb method, const std::string& target, const json& body = nullptr,
              int expected = 200, const std::string& as = "Priya") {
        const Reply reply = app.call(method, target, as, body);
        EXPECT_EQ(reply.status, expected) << method << " " << target << ": " << reply.body;
        return reply.json.contains("data") ? reply.json.at("data") : json();
    }

    // The key becomes the prefix of the task numbers: "WEB" gives WEB-1, WEB-2 and so on.
    std::string project(const std::string& name, const std::string& key) {
        return data(verb::post, "/api/projects/spaces/" + space_id + "/projects",
                    {{"name", name}, {"key", key}}, 201)
            .at("id");
    }

    json task(const std::string& project_id, const std::string& title) {
        return data(verb::post, "/api/projects/" + project_id + "/tasks", {{"title", title}}, 201);
    }

    json tasks(const std::string& project_id) {
        return data(verb::get, "/api/projects/" + project_id + "/tasks");
    }

    json items(const std::string& board_id) {
        return data(verb::get, "/api/scrum/boards/" + board_id + "/items");
    }

    // Returns a copy of the first row whose field equals the value, so titles used for lookup
    // should be unique in a test. A row lacking the field counts as null and does not match. With
    // no match the failure prints the whole list, and the empty object returned makes a following
    // at() throw.
    static json by(const json& list, const std::string& field, const std::string& value) {
        for (const json& row : list)
            if (row.value(field, json()) == value)
                return row;
        ADD_FAILURE() << "no row with " << field << " = " << value << " in " << list.dump();
        return json::object();
    }
};

TEST_F(ProjectsSync, ConnectingImportsTasksAndKeepsBothSidesInStep) {
    const std::string project_id = project("Website", "WEB");
    const std::string imported_task = task(project_id, "Fix header").at("id");
    const std::string board_id =
        data(verb::post, "/api/scrum/boards", {{"name", "Web board"}}, 201).at("id");
    // Exists before the connection, so that connecting has something to carry in each direction.
    data(verb::post, "/api/scrum/boards/" + board_id + "/items",
         {{"title", "Board only"}, {"status", "BACKLOG"}, {"sprintId", nullptr}}, 201);

    const json connected =
        data(verb::post, "/api/scrum/boards/" + board_id + "/connect", {{"projectId", project_id}});
    EXPECT_EQ(connected.at("project"),
              json({{"id", project_id}, {"key", "WEB"}, {"name", "Website"}}));

    // The task came over with its key, the board's item went the other way with a new one.
    const json board_items = items(board_id);
    ASSERT_EQ(board_items.size(), 2u);
    const json imported = by(board_items, "title", "Fix header");
    EXPECT_EQ(imported.at("ticket"), "WEB-1");
    EXPECT_EQ(imported.at("status"), "BACKLOG");
    EXPECT_EQ(by(board_items, "title", "Board only").at("ticket"), "WEB-2");
    EXPECT_EQ(by(tasks(project_id), "title", "Board only").at("key"), "WEB-2");

    // Board to project.
    const std::string item_id = imported.at("id");
    // Five of these six fields have a counterpart in the project. The day "2026-04-02" is read
    // back as midnight UTC, and the assignee goes in as an id but comes out as an object.
    data(verb::patch, "/api/scrum/items/" + item_id,
         {{"title", "Fix the header"},
          {"status", "IN_PROGRESS"},
          {"priority", "URGENT"},
          {"dueDate", "2026-04-02"},
          {"assigneeId", app.id("Leo")},
          {"storyPoints", 8}});
    json mirrored = by(tasks(project_id), "id", imported_task);
    EXPECT_EQ(mirrored.at("title"), "Fix the header");
    EXPECT_EQ(mirrored.at("status"), "IN_PROGRESS");
    EXPECT_EQ(mirrored.at("priority"), "URGENT");
    EXPECT_EQ(mirrored.at("dueDate"), "2026-04-02T00:00:00.000Z");
    EXPECT_EQ(mirrored.at("assignee").at("id"), app.id("Leo"));

    // Project to board; story points stay the board's own.
    data(verb::patch, "/api/projects/tasks/" + imported_task,
         {{"title", "Header fixed"}, {"status", "DONE"}, {"description", "Shipped"}});
    json item = by(items(board_id), "id", item_id);
    EXPECT_EQ(item.at("title"), "Header fixed");
    EXPECT_EQ(item.at("status"), "DONE");
    EXPECT_EQ(item.at("description"), "Shipped");
    // Still the 8 set from the board: an edit arriving from the project must leave fields the
    // project does not have untouched.
    EXPECT_EQ(item.at("storyPoints"), 8);

    // New records on either side appear on the other.
    task(project_id, "From Projects");
    // One counter serves both sides. WEB-1 and WEB-2 went to the records joined on connecting, so
    // a task made in the project takes WEB-3 and an item made on the board WEB-4.
    EXPECT_EQ(by(items(board_id), "title", "From Projects").at("ticket"), "WEB-3");
    data(verb::post, "/api/scrum/boards/" + board_id + "/items",
         {{"title", "From the board"}, {"status", "BACKLOG"}, {"sprintId", nullptr}}, 201);
    EXPECT_EQ(by(tasks(project_id), "title", "From the board").at("key"), "WEB-4");

    const json options = data(verb::get, "/api/scrum/project-options");
    EXPECT_TRUE(options.at("available"));
    // A project already in use names its board here.
    EXPECT_EQ(by(options.at("projects"), "id", project_id).at("boardId"), board_id);
    EXPECT_EQ(options.at("spaces"), json::array({{{"id", space_id}, {"name", "Product"}}}));

    // Disconnected, the two go their own ways and keep everything.
    const json disconnected =
        data(verb::post, "/api/scrum/boards/" + board_id + "/disconnect", json::object());
    EXPECT_TRUE(disconnected.at("project").is_null());
    data(verb::patch, "/api/scrum/items/" + item_id, {{"title", "Board side"}});
    data(verb::patch, "/api/projects/tasks/" + imported_task, {{"priority", "LOW"}});
    task(project_id, "Unseen on the board");
    const json after = items(board_id);
    // Four items: the two from before the connection and one made on either side since. The task
    // added after disconnecting is missing here, but is the fifth in the project.
    EXPECT_EQ(after.size(), 4u);
    item = by(after, "id", item_id);
    EXPECT_EQ(item.at("title"), "Board side");
    // The project's LOW has not crossed over, just as the board's new title has not reached the
    // project below.
    EXPECT_EQ(item.at("priority"), "URGENT");
    // The ticket belongs to the connection, so the item loses it on disconnecting.
    EXPECT_FALSE(item.contains("ticket"));
    EXPECT_EQ(by(tasks(project_id), "id", imported_task).at("title"), "Header fixed");
    EXPECT_EQ(tasks(project_id).size(), 5u);

    // Connecting again copies only what is new, and carries each side's edits across.
    data(verb::post, "/api/scrum/boards/" + board_id + "/connect", {{"projectId", project_id}});
    // The four existing pairs are recognised and not copied again; the one task made while apart
    // brings the board to five.
    EXPECT_EQ(items(board_id).size(), 5u);
    EXPECT_EQ(tasks(project_id).size(), 5u);
    item = by(items(board_id), "id", item_id);
    // The merge is field by field: the title was changed on the board and the priority in the
    // project, so both edits end up on both sides.
    EXPECT_EQ(item.at("title"), "Board side");
    EXPECT_EQ(item.at("priority"), "LOW");
    mirrored = by(tasks(project_id), "id", imported_task);
    EXPECT_EQ(mirrored.at("title"), "Board side");
    EXPECT_EQ(mirrored.at("priority"), "LOW");
}

TEST_F(ProjectsSync, EditsMadeApartMeetOnReconnectWithTheBoardWinningAClash) {
    const std::string project_id = project("Website", "WEB");
    const std::string task_id = task(project_id, "Fix header").at("id");
    // Giving projectId at creation connects the board at once, and the existing task is imported
    // with no separate connect call.
    const std::string board_id =
        data(verb::post, "/api/scrum/boards", {{"name", "Web"}, {"projectId", project_id}}, 201)
            .at("id");
    const std::string item_id = by(items(board_id), "title", "Fix header").at("id");

    data(verb::post, "/api/scrum/boards/" + board_id + "/disconnect", json::object());
    // The title is changed on both sides and so clashes. The due date changes here alone, the
    // description and assignee in the project alone, so those must all survive.
    data(verb::patch, "/api/scrum/items/" + item_id,
         {{"title", "Board title"}, {"dueDate", "2026-05-01"}});
    data(verb::patch, "/api/projects/tasks/" + task_id,
         {{"title", "Project title"},
          {"description", "From Projects"},
          {"assigneeId", app.id("Leo")}});
    // Once connected again, an edit on one side is no longer remembered for the next time.
    data(verb::post, "/api/scrum/boards/" + board_id + "/connect", {{"projectId", project_id}});
    // Made while connected, so it reaches the board straight away. The LOW set on the board after
    // the next disconnect is the later edit and must hold.
    data(verb::patch, "/api/projects/tasks/" + task_id, {{"priority", "HIGH"}});
    data(verb::post, "/api/scrum/boards/" + board_id + "/disconnect", json::object());
    data(verb::patch, "/api/scrum/items/" + item_id, {{"priority", "LOW"}});
    data(verb::post, "/api/scrum/boards/" + board_id + "/connect", {{"projectId", project_id}});

    // Runs the same checks on the item and the task, since after a merge the two must agree
    // whichever side an edit came from. The dumped row tells which one failed.
    for (const json& row :
         {by(items(board_id), "id", item_id), by(tasks(project_id), "id", task_id)}) {
        EXPECT_EQ(row.at("title"), "Board title") << row.dump();
        EXPECT_EQ(row.at("dueDate"), "2026-05-01T00:00:00.000Z") << row.dump();
        EXPECT_EQ(row.at("description"), "From Projects") << row.dump();
        EXPECT_EQ(row.at("assignee").at("id"), app.id("Leo")) << row.dump();
        EXPECT_EQ(row.at("priority"), "LOW") << row.dump();
    }
}

TEST_F(ProjectsSync, ABacklogTaskStartedInProjectsMovesToTheOpenSprint) {
    const std::string project_id = project("Website", "WEB");
    const std::string started = task(project_id, "Started").at("id");
    const std::string finished = task(project_id, "Finished").at("id");
    const std::string board_id =
        data(verb::post, "/api/scrum/boards", {{"name", "Web"}, {"projectId", project_id}}, 201)
            .at("id");
    // Done before the board has a sprint, to cover the case with nowhere to move the item.
    data(verb::patch, "/api/projects/tasks/" + finished, {{"status", "DONE"}});
    // Without a sprint to go to, the task stays in the backlog with its status.
    json item = by(items(board_id), "title", "Finished");
    EXPECT_TRUE(item.at("sprintId").is_null());
    EXPECT_EQ(item.at("status"), "DONE");

    const std::string sprint_id =
        data(verb::post, "/api/scrum/boards/" + board_id + "/sprints", {{"name", "Sprint 1"}}, 201)
            .at("id");
    // The sprint has to be active before the next task is started, because the move happens as the
    // status change arrives from the project.
    data(verb::patch, "/api/scrum/sprints/" + sprint_id, {{"status", "ACTIVE"}});
    data(verb::patch, "/api/projects/tasks/" + started, {{"status", "IN_PROGRESS"}});
    item = by(items(board_id), "title", "Started");
    EXPECT_EQ(item.at("sprintId"), sprint_id);
    EXPECT_EQ(item.at("status"), "IN_PROGRESS");
}

TEST_F(ProjectsSync, ANewProjectIsMadeFromTheBoard) {
    const std::string board_id =
        data(verb::post, "/api/scrum/boards", {{"name", "Mobile App"}}, 201).at("id");
    for (const char* title : {"Login screen", "Push alerts"})
        data(verb::post, "/api/scrum/boards/" + board_id + "/items",
             {{"title", title}, {"status", "BACKLOG"}, {"sprintId", nullptr}}, 201);
    // A space id in place of a project id asks for a new project. It takes the board's name, and
    // "Mobile App" yields the key "MA".
    const json connected = data(verb::post, "/api/scrum/boards/" + board_id + "/connect",
                                {{"newProjectSpaceId", space_id}});
    const json& project = connected.at("project");
    EXPECT_EQ(project.at("key"), "MA");
    EXPECT_EQ(project.at("name"), "Mobile App");
    const json made = tasks(project.at("id"));
    // Stops the test on a wrong count, since the lines below index into the list.
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0].at("key"), "MA-1");
    EXPECT_EQ(made[0].at("title"), "Login screen");
    EXPECT_EQ(made[0].at("status"), "TODO");
    EXPECT_EQ(by(items(board_id), "title", "Push alerts").at("ticket"), "MA-2");
}

TEST_F(ProjectsSync, AProjectServesOneBoardAndOneCompany) {
    const std::string project_id = project("Website", "WEB");
    const std::string first =
        data(verb::post, "/api/scrum/boards", {{"name", "First"}, {"projectId", project_id}}, 201)
            .at("id");
    const std::string second =
        data(verb::post, "/api/scrum/boards", {{"name", "Second"}}, 201).at("id");
    // A taken project is refused by both ways of connecting: joining an existing board, and
    // creating a board with the project named. An unknown project is 404 instead.
    data(verb::post, "/api/scrum/boards/" + second + "/connect", {{"projectId", project_id}}, 409);
    data(verb::post, "/api/scrum/boards", {{"name", "Third"}, {"projectId", project_id}}, 409);
    data(verb::post, "/api/scrum/boards/" + second + "/connect", {{"projectId", "pr_missing"}},
         404);

    // Another company's people neither see nor reach the project.
    const std::string olgas =
        data(verb::post, "/api/scrum/boards", {{"name", "Olga's"}}, 201, "Olga").at("id");
    // Her company has no Projects, so the connection is refused before the project is looked up.
    data(verb::post, "/api/scrum/boards/" + olgas + "/connect", {{"projectId", project_id}}, 403,
         "Olga");
    // For a company without the module this list still answers 200, with available false and no
    // projects, while the module's own route below refuses with 403.
    const json options = data(verb::get, "/api/scrum/project-options", nullptr, 200, "Olga");
    EXPECT_FALSE(options.at("available"));
    EXPECT_TRUE(options.at("projects").empty());
    data(verb::get, "/api/projects", nullptr, 403, "Olga");

    // A key already in use conflicts with 409, whereas "web-1" is malformed and gets 400.
    data(verb::post, "/api/projects/spaces/" + space_id + "/projects",
         {{"name", "Again"}, {"key", "WEB"}}, 409);
    data(verb::post, "/api/projects/spaces/" + space_id + "/projects",
         {{"name", "Bad key"}, {"key", "web-1"}}, 400);
    // The refused attempts left the original connection as it was.
    EXPECT_EQ(data(verb::get, "/api/projects").at(0).at("boardId"), first);
}

} // namespace
} // namespace orvane::server::chat::testing_support
