#include "projects/projects_routes.h"

#include "http/outcome_replies.h"
#include "http/signed_in_route.h"
#include "projects/projects_requests.h"

#include <algorithm>

namespace orvane::server::projects {

namespace {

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

// A route for people the Projects module is open to; anyone else gets 403.
template <typename Handler>
RouteHandler projects_route(const Authenticator& auth, UserStore& users, Handler handler) {
    return signed_in(auth, [&users, handler](const SessionUser& user, const RouteRequest& route) {
        auto profile = users.profile(user.id);
        if (!profile)
            return refusal_reply(profile.error());
        const auto& modules = profile->modules;
        if (std::find(modules.begin(), modules.end(), "PROJECTS") == modules.end())
            return refusal_reply(http::status::forbidden,
                                 "Projects is not enabled for your account.");
        return handler(user, route);
    });
}

} // namespace

void add_projects_routes(Router& router, const Authenticator& auth, ProjectsStore& store,
                         UserStore& users) {
    auto route = [&](http::verb method, const char* pattern, auto handler) {
        router.add(method, pattern, projects_route(auth, users, handler));
    };
    route(http::verb::get, "/api/projects/spaces",
          [&store](const SessionUser& user, const RouteRequest&) {
              return list_reply(store.spaces(user.company_id), space_json);
          });
    route(http::verb::post, "/api/projects/spaces",
          [&store](const SessionUser& user, const RouteRequest& request) {
              return with_body(request, read_space_name, [&](const std::string& name) {
                  return outcome_reply(store.create_space(user.company_id, name), space_json,
                                       http::status::created);
              });
          });
    route(http::verb::get, "/api/projects", [&store](const SessionUser& user, const RouteRequest&) {
        return list_reply(store.projects(user.company_id), project_json);
    });
    route(http::verb::post, "/api/projects/spaces/{id}/projects",
          [&store](const SessionUser& user, const RouteRequest& request) {
              return with_body(request, read_new_project, [&](const NewProject& project) {
                  return outcome_reply(store.create_project(user.company_id, request.param("id"),
                                                            project.key, project.name),
                                       project_json, http::status::created);
              });
          });
    route(http::verb::get, "/api/projects/{id}/tasks",
          [&store](const SessionUser& user, const RouteRequest& request) {
              return list_reply(store.tasks(user.company_id, request.param("id")), task_json);
          });
    route(http::verb::post, "/api/projects/{id}/tasks",
          [&store](const SessionUser& user, const RouteRequest& request) {
              return with_body(request, read_task_title, [&](const std::string& title) {
                  return outcome_reply(
                      store.create_task(user.company_id, request.param("id"), title), task_json,
                      http::status::created);
              });
          });
    route(http::verb::patch, "/api/projects/tasks/{id}",
          [&store](const SessionUser& user, const RouteRequest& request) {
              return with_body(request, read_task_change, [&](const TaskChange& change) {
                  return outcome_reply(
                      store.update_task(user.company_id, request.param("id"), change), task_json);
              });
          });
}

} // namespace orvane::server::projects
