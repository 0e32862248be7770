/*
 * Connects the HTTP paths under /api/projects to ProjectsService and writes its rows as JSON. A
 * request passes the sign-in check, then the service's own admission, and then reaches a handler,
 * which reads the body if the route takes one and gives the service's Outcome to a reply helper
 * together with a row writer. The handlers share one service, created when the routes are added.
 */
#include "projects/projects_routes.h"

#include "http/outcome_replies.h"
#include "http/signed_in_route.h"
#include "projects/projects_requests.h"

#include <memory>

namespace orvane::server::projects {

namespace {

// An empty optional becomes an explicit null, so the field is present in the record either way.
template <typename T> nlohmann::json or_null(const std::optional<T>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

nlohmann::json space_json(const SpaceRow& space) {
    return {{"id", space.id}, {"name", space.name}};
}

nlohmann::json project_json(const ProjectRow& project) {
    return {{"id", project.id},
            {"spaceId", project.space_id},
            {"key", project.key},
            {"name", project.name},
            {"boardId", or_null(project.board_id)}};
}

// `assignee` starts as null and becomes an object only if the task has one, so an unassigned task
// still carries the field.
nlohmann::json task_json(const TaskRow& task) {
    nlohmann::json assignee = nullptr;
    if (task.assignee)
        assignee = {{"id", task.assignee->id}, {"fullName", task.assignee->full_name}};
    return {{"id", task.id},
            {"projectId", task.project_id},
            {"key", task.key},
            {"title", task.title},
            {"description", or_null(task.description)},
            {"status", task.status},
            {"priority", or_null(task.priority)},
            {"dueDate", or_null(task.due_date)},
            {"assignee", assignee}};
}

using Service = std::shared_ptr<ProjectsService>;

// Runs `handler(service, user, route)` for people the service admits.
template <typename Handler>
RouteHandler projects_route(const Authenticator& auth, const Service& service, Handler handler) {
    // `service` and `handler` are captured by value because the returned handler outlives this
    // call's parameters; its copy of the shared pointer keeps the service alive.
    return signed_in(auth, [service, handler](const SessionUser& user, const RouteRequest& route) {
        // Admission is asked for on each request, before the handler reads the body or touches a
        // project.
        if (auto admitted = service->admit(user); !admitted)
            return refusal_reply(admitted.error());
        return handler(*service, user, route);
    });
}

} // namespace

void add_projects_routes(Router& router, const Authenticator& auth, ProjectsContext context) {
    // The context holds references to the stores, so these must outlive the routes that share this
    // service.
    auto service = std::make_shared<ProjectsService>(context);
    // `handler` is generic because each lambda below has a type of its own. The references
    // captured here are used only while the routes are being added.
    const auto add = [&](http::verb method, const char* pattern, auto handler) {
        router.add(method, pattern, projects_route(auth, service, handler));
    };
    add(http::verb::get, "/api/projects/spaces",
        [](ProjectsService& projects, const SessionUser& user, const RouteRequest&) {
            return list_reply(projects.spaces(user), space_json);
        });
    add(http::verb::post, "/api/projects/spaces",
        [](ProjectsService& projects, const SessionUser& user, const RouteRequest& route) {
            // The inner lambda borrows `projects`, `user` and `route`, so it has to run before
            // this handler returns.
            return with_body(route, read_space_name, [&](const std::string& name) {
                return outcome_reply(projects.create_space(user, name), space_json,
                                     http::status::created);
            });
        });
    add(http::verb::get, "/api/projects",
        [](ProjectsService& projects, const SessionUser& user, const RouteRequest&) {
            return list_reply(projects.projects(user), project_json);
        });
    // The space comes from the path, the name and key from the body. A project without a key
    // arrives here with an empty string.
    add(http::verb::post, "/api/projects/spaces/{id}/projects",
        [](ProjectsService& projects, const SessionUser& user, const RouteRequest& route) {
            return with_body(route, read_new_project, [&](const NewProject& project) {
                return outcome_reply(projects.create_project(user, route.param("id"), project),
                                     project_json, http::status::created);
            });
        });
    add(http::verb::get, "/api/projects/{id}/tasks",
        [](ProjectsService& projects, const SessionUser& user, const RouteRequest& route) {
            return list_reply(projects.tasks(user, route.param("id")), task_json);
        });
    add(http::verb::post, "/api/projects/{id}/tasks",
        [](ProjectsService& projects, const SessionUser& user, const RouteRequest& route) {
            return with_body(route, read_task_title, [&](const std::string& title) {
                return outcome_reply(projects.create_task(user, route.param("id"), title),
                                     task_json, http::status::created);
            });
        });
    // The task's own id is enough, so the path names no project. No status is passed here, while
    // the creating routes pass 201.
    add(http::verb::patch, "/api/projects/tasks/{id}",
        [](ProjectsService& projects, const SessionUser& user, const RouteRequest& route) {
            return with_body(route, read_task_change, [&](const TaskChange& change) {
                return outcome_reply(projects.update_task(user, route.param("id"), change),
                                     task_json);
            });
        });
}

} // namespace orvane::server::projects
