#include "chat/chat_routes.h"

#include <memory>

#include "chat/access.h"
#include "chat/attachment_service.h"
#include "chat/channel_service.h"
#include "chat/chat_json.h"
#include "chat/chat_work.h"
#include "chat/library_service.h"
#include "chat/message_service.h"
#include "chat/search_service.h"
#include "core/roles.h"
#include "http/replies.h"
#include "http/upload_form.h"
#include "media/file_type.h"

namespace orvane::server::chat {
namespace {

// The services of one router, alive as long as its routes.
struct ChatRoutes {
    ChatRoutes(const Authenticator& auth_in, ChatContext context_in)
        : auth(auth_in), context(std::move(context_in)), channels(context), messages(context),
          attachments(context), library(context), search(context) {}

    const Authenticator& auth;
    ChatContext context;
    ChannelService channels;
    MessageService messages;
    AttachmentService attachments;
    LibraryService library;
    SearchService search;
};

using Routes = std::shared_ptr<ChatRoutes>;

// The signed-in user, when the chat module is open to them.
Outcome<Actor> chat_actor(ChatRoutes& routes, const RouteRequest& route) {
    ORVANE_TRY(user, routes.auth.current_user(route.request));
    if (auto allowed = require_chat(routes.context.store, user->id); !allowed)
        return allowed.error();
    return Actor{user->id, user->company_id, user->role};
}

Response json_reply(const Outcome<nlohmann::json>& outcome,
                    http::status status = http::status::ok) {
    if (!outcome)
        return refusal_reply(outcome.error());
    return api_reply(*outcome, status);
}

std::string percent_encoded(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

enum class Disposition { Attachment, Inline };

Response file_reply(Outcome<FileDownload> file, Disposition disposition) {
    if (!file)
        return refusal_reply(file.error());
    Response response = bytes_reply(std::move(file->content), file->mime_type);
    std::string ascii_name;
    for (char c : file->download_name)
        ascii_name.push_back(
            static_cast<unsigned char>(c) < 0x80 && c != '"' && c != '\\' && c >= 0x20 ? c : '_');
    response.set(http::field::content_disposition,
                 std::string(disposition == Disposition::Inline ? "inline" : "attachment") +
                     "; filename=\"" + ascii_name + "\"; filename*=UTF-8''" +
                     percent_encoded(file->download_name));
    response.set(http::field::cache_control, "no-store");
    return response;
}

// Runs `handler(actor, route)` for a signed-in chat user.
template <typename Handler> RouteHandler with_actor(const Routes& routes, Handler handler) {
    return [routes, handler](const RouteRequest& route) -> Response {
        auto actor = chat_actor(*routes, route);
        if (!actor)
            return refusal_reply(actor.error());
        return handler(*routes, *actor, route);
    };
}

template <typename Handler> RouteHandler with_json_body(const Routes& routes, Handler handler) {
    return with_actor(
        routes,
        [handler](ChatRoutes& chat, const Actor& actor, const RouteRequest& route) -> Response {
            auto body = parse_json_object(route.request);
            if (!body)
                return refusal_reply(body.error());
            return handler(chat, actor, route, *body);
        });
}

template <typename Handler> RouteHandler with_upload(const Routes& routes, Handler handler) {
    return with_actor(
        routes,
        [handler](ChatRoutes& chat, const Actor& actor, const RouteRequest& route) -> Response {
            auto file = take_upload(route, attachment_limits_for_role(actor.role).max_bytes);
            if (!file)
                return refusal_reply(file.error());
            return handler(chat, actor, route, *file);
        });
}

void add_user_and_channel_routes(Router& router, const Routes& routes) {
    using http::verb;
    router.add(verb::get, "/api/chat/users",
               with_actor(routes, [](ChatRoutes& chat, const Actor& actor, const RouteRequest&) {
                   return json_reply(chat.channels.colleagues(actor));
               }));
    router.add(
        verb::get, "/api/chat/channels",
        with_actor(routes, [](ChatRoutes& chat, const Actor& actor, const RouteRequest& route) {
            bool archived = route.query_value("archived") == "true";
            return json_reply(chat.channels.list(actor, archived ? Archived::Yes : Archived::No));
        }));
    router.add(verb::post, "/api/chat/channels",
               with_json_body(routes, [](ChatRoutes& chat, const Actor& actor, const RouteRequest&,
                                         const nlohmann::json& body) {
                   return json_reply(chat.channels.create(actor, body), http::status::created);
               }));
    router.add(
        verb::post, "/api/chat/channels/{id}/read",
        with_actor(routes, [](ChatRoutes& chat, const Actor& actor, const RouteRequest& route) {
            return json_reply(chat.channels.mark_read(actor, route.param("id")));
        }));
    router.add(verb::patch, "/api/chat/channels/{id}",
               with_json_body(routes, [](ChatRoutes& chat, const Actor& actor,
                                         const RouteRequest& route, const nlohmann::json& body) {
                   return json_reply(chat.channels.update(actor, route.param("id"), body));
               }));
    router.add(verb::post, "/api/chat/channels/{id}/members",
               with_json_body(routes, [](ChatRoutes& chat, const Actor& actor,
                                         const RouteRequest& route, const nlohmann::json& body) {
                   return json_reply(chat.channels.add_members(actor, route.param("id"), body));
               }));
    router.add(
        verb::delete_, "/api/chat/channels/{id}/members/{userId}",
        with_actor(routes, [](ChatRoutes& chat, const Actor& actor, const RouteRequest& route) {
            return json_reply(
                chat.channels.remove_member(actor, route.param("id"), route.param("userId")));
        }));
    router.add(verb::patch, "/api/chat/channels/{id}/members/{userId}",
               with_json_body(routes, [](ChatRoutes& chat, const Actor& actor,
                                         const RouteRequest& route, const nlohmann::json& body) {
                   return json_reply(chat.channels.set_admin(actor, route.param("id"),
                                                             route.param("userId"), body));
               }));
    router.add(verb::post, "/api/chat/channels/{id}/avatar",
               with_upload(routes,
                           [](ChatRoutes& chat, const Actor& actor, const RouteRequest& route,
                              const UploadedFile& file) {
                               return json_reply(
                                   chat.channels.upload_avatar(actor, route.param("id"), file));
                           }),
               BodyKind::Upload, Work::Heavy);
    router.add(
        verb::delete_, "/api/chat/channels/{id}/avatar",
        with_actor(routes, [](ChatRoutes& chat, const Actor& actor, const RouteRequest& route) {
            return json_reply(chat.channels.remove_avatar(actor, route.param("id")));
        }));
}

void add_message_routes(Router& router, const Routes& routes) {
    using http::verb;
    router.add(
        verb::get, "/api/chat/channels/{id}/messages",
        with_actor(routes, [](ChatRoutes& chat, const Actor& actor, const RouteRequest& route) {
            auto page = chat.messages.list(
                actor, route.param("id"),
                MessageCursor{route.query_value("before"), route.query_value("after")});
            if (!page)
                return refusal_reply(page.error());
            return api_reply(page->messages, nlohmann::json{{"hasMore", page->has_more}});
        }));
    router.add(verb::post, "/api/chat/channels/{id}/messages",
               with_json_body(routes, [](ChatRoutes& chat, const Actor& actor,
                                         const RouteRequest& route, const nlohmann::json& body) {
                   return json_reply(chat.messages.send(actor, route.param("id"), body),
                                     http::status::created);
               }));
    router.add(verb::patch, "/api/chat/messages/{id}",
               with_json_body(routes, [](ChatRoutes& chat, const Actor& actor,
                                         const RouteRequest& route, const nlohmann::json& body) {
                   return json_reply(chat.messages.edit(actor, route.param("id"), body));
               }));
    router.add(
        verb::delete_, "/api/chat/messages/{id}",
        with_actor(routes, [](ChatRoutes& chat, const Actor& actor, const RouteRequest& route) {
            return json_reply(chat.messages.remove(actor, route.param("id")));
        }));
}

void add_attachment_routes(Router& router, const Routes& routes) {
    using http::verb;
    router.add(
        verb::post, "/api/chat/attachments/upload",
        with_upload(
            routes,
            [](ChatRoutes& chat, const Actor& actor, const RouteRequest&, UploadedFile& file) {
                return json_reply(chat.attachments.upload(actor, file, UploadTarget::Chat),
                                  http::status::created);
            }),
        BodyKind::Upload, Work::Heavy);
    router.add(verb::post, "/api/chat/attachments/{id}/share",
               with_json_body(routes, [](ChatRoutes& chat, const Actor& actor,
                                         const RouteRequest& route, const nlohmann::json& body) {
                   return json_reply(chat.attachments.share(actor, route.param("id"), body),
                                     http::status::created);
               }));
    router.add(
        verb::delete_, "/api/chat/attachments/{id}",
        with_actor(routes, [](ChatRoutes& chat, const Actor& actor, const RouteRequest& route) {
            return json_reply(chat.attachments.remove(actor, route.param("id")));
        }));
    router.add(
        verb::get, "/api/chat/attachments/{id}/download",
        with_actor(routes, [](ChatRoutes& chat, const Actor& actor, const RouteRequest& route) {
            return file_reply(chat.attachments.download(actor, route.param("id")),
                              Disposition::Attachment);
        }));
    router.add(verb::get, "/api/chat/attachments/{id}/preview",
               with_actor(routes,
                          [](ChatRoutes& chat, const Actor& actor, const RouteRequest& route) {
                              return file_reply(chat.attachments.preview(actor, route.param("id")),
                                                Disposition::Inline);
                          }),
               BodyKind::Json, Work::Heavy);
    router.add(
        verb::post, "/api/chat/library/upload",
        with_upload(
            routes,
            [](ChatRoutes& chat, const Actor& actor, const RouteRequest&, UploadedFile& file) {
                return json_reply(chat.attachments.upload(actor, file, UploadTarget::Library),
                                  http::status::created);
            }),
        BodyKind::Upload, Work::Heavy);
    router.add(
        verb::get, "/api/chat/library",
        with_actor(routes, [](ChatRoutes& chat, const Actor& actor, const RouteRequest& route) {
            LibraryRequest request{route.query_value("kind"), route.query_value("q"),
                                   route.query_value("before")};
            auto page = chat.library.list(actor, request);
            if (!page)
                return refusal_reply(page.error());
            return api_reply(page->items, nlohmann::json{{"hasMore", page->has_more}});
        }));
    router.add(
        verb::get, "/api/chat/search",
        with_actor(routes, [](ChatRoutes& chat, const Actor& actor, const RouteRequest& route) {
            SearchRequest request{route.query_value("q"), route.query_value("channelId"),
                                  route.query_value("before")};
            auto page = chat.search.search(actor, request);
            if (!page)
                return refusal_reply(page.error());
            return api_reply(page->results, nlohmann::json{{"hasMore", page->has_more}});
        }));
}

} // namespace

void add_chat_routes(Router& router, const Authenticator& auth, ChatContext context) {
    auto routes = std::make_shared<ChatRoutes>(auth, std::move(context));
    add_user_and_channel_routes(router, routes);
    add_message_routes(router, routes);
    add_attachment_routes(router, routes);
}

} // namespace orvane::server::chat
