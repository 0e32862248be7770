#include "scrum/scrum_routes.h"

#include "core/iso_time.h"
#include "core/roles.h"
#include "http/outcome_replies.h"
#include "http/signed_in_route.h"
#include "scrum/scrum_json.h"
#include "scrum/scrum_requests.h"

#include <algorithm>
#include <memory>

namespace orvane::server::scrum {

namespace {

using Context = std::shared_ptr<const ScrumContext>;

Response done_reply(const Outcome<void>& outcome) {
    if (!outcome)
        return refusal_reply(outcome.error());
    return api_reply({{"deleted", true}});
}

constexpr const char* k_no_chat = "Team chat is not enabled for your account.";
constexpr const char* k_no_projects = "Projects is not enabled for your account.";

bool opens(const std::vector<std::string>& modules, std::string_view module) {
    return std::find(modules.begin(), modules.end(), module) != modules.end();
}

// A route for people who may open the boards, as the client lets them: the chat module gates
// the whole app. `handler(user, route, modules)` also learns the user's other modules.
template <typename Handler>
RouteHandler board_user(const Authenticator& auth, const Context& context, Handler handler) {
    return signed_in(auth, [context, handler](const SessionUser& user, const RouteRequest& route) {
        auto profile = context->users.profile(user.id);
        if (!profile)
            return refusal_reply(profile.error());
        if (!opens(profile->modules, k_team_chat))
            return refusal_reply(http::status::forbidden, k_no_chat);
        return handler(user, route, profile->modules);
    });
}

// Connecting a board to Projects, or ending a connection, needs the Projects module too.
template <typename Handler>
RouteHandler projects_user(const Authenticator& auth, const Context& context, Handler handler) {
    return board_user(auth, context,
                      [handler](const SessionUser& user, const RouteRequest& route,
                                const std::vector<std::string>& modules) {
                          if (!opens(modules, k_projects))
                              return refusal_reply(http::status::forbidden, k_no_projects);
                          return handler(user, route);
                      });
}

// The same for routes that need no more than the boards.
template <typename Handler>
RouteHandler member(const Authenticator& auth, const Context& context, Handler handler) {
    return board_user(auth, context,
                      [handler](const SessionUser& user, const RouteRequest& route,
                                const std::vector<std::string>&) { return handler(user, route); });
}

void add_board_routes(Router& router, const Authenticator& auth, const Context& context) {
    router.add(http::verb::get, "/api/scrum/boards",
               member(auth, context, [context](const SessionUser& user, const RouteRequest&) {
                   return list_reply(context->store.boards(user.company_id), board_json);
               }));
    router.add(http::verb::post, "/api/scrum/boards",
               board_user(auth, context,
                          [context](const SessionUser& user, const RouteRequest& route,
                                    const std::vector<std::string>& modules) {
                              return with_body(route, read_new_board, [&](const NewBoard& board) {
                                  if (board.project_id && !opens(modules, k_projects))
                                      return refusal_reply(http::status::forbidden, k_no_projects);
                                  return outcome_reply(
                                      context->store.create_board(user.company_id, board.name,
                                                                  board.project_id),
                                      board_json, http::status::created);
                              });
                          }));
    router.add(http::verb::delete_, "/api/scrum/boards/{id}",
               member(auth, context, [context](const SessionUser& user, const RouteRequest& route) {
                   return done_reply(
                       context->store.delete_board(user.company_id, route.param("id")));
               }));
    router.add(
        http::verb::post, "/api/scrum/boards/{id}/connect",
        projects_user(auth, context, [context](const SessionUser& user, const RouteRequest& route) {
            return with_body(route, read_project_choice, [&](const ProjectChoice& choice) {
                return outcome_reply(
                    context->store.connect(user.company_id, route.param("id"), choice), board_json);
            });
        }));
    router.add(
        http::verb::post, "/api/scrum/boards/{id}/disconnect",
        projects_user(auth, context, [context](const SessionUser& user, const RouteRequest& route) {
            return outcome_reply(context->store.disconnect(user.company_id, route.param("id")),
                                 board_json);
        }));
    router.add(http::verb::get, "/api/scrum/project-options",
               board_user(auth, context,
                          [context](const SessionUser& user, const RouteRequest&,
                                    const std::vector<std::string>& modules) {
                              const bool available = opens(modules, k_projects);
                              return outcome_reply(context->store.project_options(user.company_id),
                                                   [&](const ProjectOptions& options) {
                                                       return project_options_json(available,
                                                                                   options);
                                                   });
                          }));
}

void add_sprint_routes(Router& router, const Authenticator& auth, const Context& context) {
    router.add(http::verb::get, "/api/scrum/boards/{id}/sprints",
               member(auth, context, [context](const SessionUser& user, const RouteRequest& route) {
                   return list_reply(context->store.sprints(user.company_id, route.param("id")),
                                     sprint_json);
               }));
    router.add(http::verb::post, "/api/scrum/boards/{id}/sprints",
               member(auth, context, [context](const SessionUser& user, const RouteRequest& route) {
                   return with_body(route, read_sprint_name, [&](const std::string& name) {
                       return outcome_reply(
                           context->store.create_sprint(user.company_id, route.param("id"), name),
                           sprint_json, http::status::created);
                   });
               }));
    router.add(http::verb::patch, "/api/scrum/sprints/{id}",
               member(auth, context, [context](const SessionUser& user, const RouteRequest& route) {
                   return with_body(route, read_sprint_status, [&](const std::string& status) {
                       return outcome_reply(context->store.set_sprint_status(
                                                user.company_id, route.param("id"), status,
                                                to_iso8601(context->clock.now())),
                                            sprint_json);
                   });
               }));
}

void add_item_routes(Router& router, const Authenticator& auth, const Context& context) {
    auto write = [context](JsonWriter& json, const ItemRow& item) {
        write_item(json, item, context->file_url);
    };
    router.add(
        http::verb::get, "/api/scrum/boards/{id}/items",
        member(auth, context, [context, write](const SessionUser& user, const RouteRequest& route) {
            return written_list_reply(
                context->store.items(user.company_id, route.param("id"),
                                     item_filter(route.query_value("sprintId"))),
                write);
        }));
    router.add(
        http::verb::post, "/api/scrum/boards/{id}/items",
        member(auth, context, [context, write](const SessionUser& user, const RouteRequest& route) {
            return with_body(route, read_new_item, [&](const NewItem& item) {
                return written_reply(
                    context->store.create_item(user.company_id, route.param("id"), item), write,
                    http::status::created);
            });
        }));
    router.add(
        http::verb::patch, "/api/scrum/items/{id}",
        member(auth, context, [context, write](const SessionUser& user, const RouteRequest& route) {
            return with_body(route, read_item_change, [&](const ItemChange& change) {
                return written_reply(
                    context->store.update_item(user.company_id, route.param("id"), change), write);
            });
        }));
    router.add(http::verb::delete_, "/api/scrum/items/{id}",
               member(auth, context, [context](const SessionUser& user, const RouteRequest& route) {
                   return done_reply(
                       context->store.delete_item(user.company_id, route.param("id")));
               }));
}

} // namespace

void add_scrum_routes(Router& router, const Authenticator& auth, ScrumContext context) {
    auto shared = std::make_shared<const ScrumContext>(std::move(context));
    add_board_routes(router, auth, shared);
    add_sprint_routes(router, auth, shared);
    add_item_routes(router, auth, shared);
}

} // namespace orvane::server::scrum
