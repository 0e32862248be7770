/*
 * Connects the HTTP paths under /api/scrum to ScrumService and writes the answers. A request
 * passes the sign-in check, then `admit` with the needs of its route, which yields the BoardUser
 * that the handler works with. Handlers read a body where the route takes one, call the service
 * and pass the Outcome on to a reply helper. Boards and sprints are answered as JSON values, while
 * items go through a JsonWriter. The three groups of routes share one service.
 */
#include "scrum/scrum_routes.h"

#include "http/outcome_replies.h"
#include "http/signed_in_route.h"
#include "scrum/scrum_json.h"
#include "scrum/scrum_requests.h"

#include <memory>

namespace orvane::server::scrum {

namespace {

using Service = std::shared_ptr<ScrumService>;

// A deletion has no row to show, so the writer takes no argument and success is answered with a
// fixed `deleted` flag. A refusal travels in the same Outcome.
Response done_reply(const Outcome<void>& outcome) {
    return outcome_reply(outcome, [] { return nlohmann::json{{"deleted", true}}; });
}

// Runs `handler(service, user, route)` for people the service admits with `needs`.
template <typename Handler>
RouteHandler board_route(const Authenticator& auth, const Service& service, Needs needs,
                         Handler handler) {
    // The captures are copies because the handler is kept after this call returns. Copying the
    // shared pointer keeps the service alive with it.
    return signed_in(auth, [service, needs, handler](const SessionUser& signed_in_user,
                                                     const RouteRequest& route) {
        // Handlers receive the admitted BoardUser in place of the session user, so the company and
        // the Projects access they act on come from this check.
        auto user = service->admit(signed_in_user, needs);
        if (!user)
            return refusal_reply(user.error());
        return handler(*service, *user, route);
    });
}

void add_board_routes(Router& router, const Authenticator& auth, const Service& service) {
    // Routes ask for the boards alone unless they pass `needs` themselves, as connecting and
    // disconnecting do below. A new route that changes a Projects connection must pass the
    // stricter value, since the default does not test for that module.
    const auto add = [&](http::verb method, const char* pattern, auto handler,
                         Needs needs = Needs::Boards) {
        router.add(method, pattern, board_route(auth, service, needs, handler));
    };
    add(http::verb::get, "/api/scrum/boards",
        [](ScrumService& scrum, const BoardUser& user, const RouteRequest&) {
            return list_reply(scrum.boards(user), board_json);
        });
    // The project is optional in this body, so the route asks only for the boards. `create_board`
    // refuses a named project itself when the user lacks the Projects module.
    add(http::verb::post, "/api/scrum/boards",
        [](ScrumService& scrum, const BoardUser& user, const RouteRequest& route) {
            return with_body(route, read_new_board, [&](const NewBoard& board) {
                return outcome_reply(scrum.create_board(user, board), board_json,
                                     http::status::created);
            });
        });
    add(http::verb::delete_, "/api/scrum/boards/{id}",
        [](ScrumService& scrum, const BoardUser& user, const RouteRequest& route) {
            return done_reply(scrum.delete_board(user, route.param("id")));
        });
    // Both modules are required before the body is read, so a person without Projects gets the 403
    // even when the body is malformed.
    add(
        http::verb::post, "/api/scrum/boards/{id}/connect",
        [](ScrumService& scrum, const BoardUser& user, const RouteRequest& route) {
            return with_body(route, read_project_choice, [&](const ProjectChoice& choice) {
                return outcome_reply(scrum.connect(user, route.param("id"), choice), board_json);
            });
        },
        Needs::BoardsAndProjects);
    add(
        http::verb::post, "/api/scrum/boards/{id}/disconnect",
        [](ScrumService& scrum, const BoardUser& user, const RouteRequest& route) {
            return outcome_reply(scrum.disconnect(user, route.param("id")), board_json);
        },
        Needs::BoardsAndProjects);
    // This asks only for the boards. A person without Projects is not refused for that:
    // `opens_projects` is false and goes into the answer as its `available` argument.
    add(http::verb::get, "/api/scrum/project-options",
        [](ScrumService& scrum, const BoardUser& user, const RouteRequest&) {
            return outcome_reply(scrum.project_options(user), [&](const ProjectOptions& options) {
                // `user` is borrowed from the enclosing handler, so this writer has to run before
                // that handler returns.
                return project_options_json(user.opens_projects, options);
            });
        });
}

void add_sprint_routes(Router& router, const Authenticator& auth, const Service& service) {
    // Sprint routes have no stricter case, so this `add` fixes the need to the boards.
    const auto add = [&](http::verb method, const char* pattern, auto handler) {
        router.add(method, pattern, board_route(auth, service, Needs::Boards, handler));
    };
    add(http::verb::get, "/api/scrum/boards/{id}/sprints",
        [](ScrumService& scrum, const BoardUser& user, const RouteRequest& route) {
            return list_reply(scrum.sprints(user, route.param("id")), sprint_json);
        });
    add(http::verb::post, "/api/scrum/boards/{id}/sprints",
        [](ScrumService& scrum, const BoardUser& user, const RouteRequest& route) {
            return with_body(route, read_sprint_name, [&](const std::string& name) {
                return outcome_reply(scrum.create_sprint(user, route.param("id"), name),
                                     sprint_json, http::status::created);
            });
        });
    // The body carries only the new status; the sprint comes from the path, and its board is not
    // named.
    add(http::verb::patch, "/api/scrum/sprints/{id}",
        [](ScrumService& scrum, const BoardUser& user, const RouteRequest& route) {
            return with_body(route, read_sprint_status, [&](const std::string& status) {
                return outcome_reply(scrum.set_sprint_status(user, route.param("id"), status),
                                     sprint_json);
            });
        });
}

void add_item_routes(Router& router, const Authenticator& auth, const Service& service,
                     const FileUrl& file_url) {
    const auto add = [&](http::verb method, const char* pattern, auto handler) {
        router.add(method, pattern, board_route(auth, service, Needs::Boards, handler));
    };
    // `file_url` is captured by value because `write` is copied into handlers that outlive this
    // function's parameters.
    auto write = [file_url](JsonWriter& json, const ItemRow& item) {
        write_item(json, item, file_url);
    };
    add(http::verb::get, "/api/scrum/boards/{id}/items",
        [write](ScrumService& scrum, const BoardUser& user, const RouteRequest& route) {
            // The same `write` serves the list, the created item and the changed item, so an item
            // has one form in all three replies. Without a `sprintId` in the query the filter
            // covers the whole board.
            return written_list_reply(
                scrum.items(user, route.param("id"), item_filter(route.query_value("sprintId"))),
                write);
        });
    add(http::verb::post, "/api/scrum/boards/{id}/items",
        [write](ScrumService& scrum, const BoardUser& user, const RouteRequest& route) {
            return with_body(route, read_new_item, [&](const NewItem& item) {
                return written_reply(scrum.create_item(user, route.param("id"), item), write,
                                     http::status::created);
            });
        });
    add(http::verb::patch, "/api/scrum/items/{id}",
        [write](ScrumService& scrum, const BoardUser& user, const RouteRequest& route) {
            return with_body(route, read_item_change, [&](const ItemChange& change) {
                return written_reply(scrum.update_item(user, route.param("id"), change), write);
            });
        });
    // Nothing is written from a row here, so this handler does not capture `write`.
    add(http::verb::delete_, "/api/scrum/items/{id}",
        [](ScrumService& scrum, const BoardUser& user, const RouteRequest& route) {
            return done_reply(scrum.delete_item(user, route.param("id")));
        });
}

} // namespace

void add_scrum_routes(Router& router, const Authenticator& auth, ScrumContext context) {
    // Copied before the next statement moves the context into the service. Read afterwards,
    // `context.file_url` could already be emptied by the move.
    const FileUrl file_url = context.file_url;
    // The context also holds references to the stores and the clock, so those must outlive the
    // routes.
    auto service = std::make_shared<ScrumService>(std::move(context));
    add_board_routes(router, auth, service);
    add_sprint_routes(router, auth, service);
    add_item_routes(router, auth, service, file_url);
}

} // namespace orvane::server::scrum
