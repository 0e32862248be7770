/*
 * Registers the HTTP routes of the chat API and connects them to the chat services. A request
 * first passes `with_actor`, which settles who is asking and whether chat is open to them; then
 * the JSON body or the upload is read, a service does the work, and its outcome becomes either
 * JSON from the chat builders, file bytes or a refusal. The handlers share one ChatRoutes object,
 * which holds the services and the context they work on. The handlers themselves decide little
 * beyond status codes and reply shapes; rights to a single conversation or message are left to the
 * services.
 */
#include "chat/chat_routes.h"

#include <memory>

#include "chat/access.h"
#include "chat/attachment_service.h"
#include "chat/channel_service.h"
#include "chat/chat_json.h"
#include "chat/chat_requests.h"
#include "chat/chat_work.h"
#include "chat/library_service.h"
#include "chat/message_service.h"
#include "chat/search_service.h"
#include "core/roles.h"
#include "http/outcome_replies.h"
#include "http/upload_form.h"
#include "media/file_type.h"

namespace orvane::server::chat {
namespace {

// The services of one router, alive as long as its routes.
struct ChatRoutes {
    // The services are given `context`, the member, and not `context_in`, which has been moved
    // from by then and ends with the constructor.
    ChatRoutes(const Authenticator& auth_in, ChatContext context_in)
        : auth(auth_in), context(std::move(context_in)), channels(context), messages(context),
          attachments(context), library(context), search(context) {}

    // Only a reference, so the authenticator must outlive the routes.
    const Authenticator& auth;
    // Must stay declared above the services: members are built in declaration order, and the
    // services are constructed from this one. ChannelService keeps a reference to it, so a copied
    // ChatRoutes would hold a service that still points into the old object. That is why the
    // routes share one instance through a pointer.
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
    // The order matters: the chat check needs the user's id, so it can only follow the sign-in
    // check. Both run again for each request, with no result kept between them.
    ORVANE_TRY(user, routes.auth.current_user(route.request));
    if (auto allowed = require_chat(routes.context.store, user->id); !allowed)
        return allowed.error();
    return Actor{user->id, user->company_id, user->role};
}

// Encodes byte by byte, not character by character, keeping only letters, digits and the four
// marks below. A space becomes %20, and é, two bytes in UTF-8, becomes %C3%A9.
std::string percent_encoded(std::string_view text) {
    static constexpr char k_hex[] = "0123456789ABCDEF";
    std::string out;
    // Taken as unsigned because `isalnum` must not get a negative value, and because the shift
    // below has to give an index from 0 to 15.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            // The high four bits, then the low four: 0xC3 gives 12 and 3, written as C3.
            out.push_back(k_hex[c >> 4]);
            out.push_back(k_hex[c & 15]);
        }
    }
    return out;
}

// The conversation as the actor sees it, or the refusal.
Response channel_reply(const ChatRoutes& chat, const Outcome<ChannelView>& view,
                       http::status status = http::status::ok) {
    return outcome_reply(
        view, [&](const ChannelView& seen) { return channel_json(seen, chat.context.file_url); },
        status);
}

// A message as its conversation shows it, or the refusal.
Response message_reply(const ChatRoutes& chat, const Outcome<MessageView>& message,
                       http::status status = http::status::ok) {
    return outcome_reply(
        message,
        [&](const MessageView& shown) { return message_json(shown, chat.context.file_url); },
        status);
}

// A page of a longer list: the rows through `row_json`, and whether more follow.
template <typename Row, typename RowJson>
Response page_reply(const std::vector<Row>& rows, bool has_more, RowJson row_json) {
    // An explicit array, so that a page without rows is sent as an empty list and not as null.
    nlohmann::json list = nlohmann::json::array();
    for (const Row& row : rows)
        list.push_back(row_json(row));
    // `hasMore` travels beside the rows, not among them, so the list holds nothing but rows.
    return api_reply(std::move(list), nlohmann::json{{"hasMore", has_more}});
}

// Whether the browser is told to save the file or to show it in place.
enum class Disposition { Attachment, Inline };

// Takes the outcome by value so that the content can be moved into the response instead of copied.
// Only the content is moved out; the name and type are still read from `file` afterwards.
Response file_reply(Outcome<FileDownload> file, Disposition disposition) {
    if (!file)
        return refusal_reply(file.error());
    Response response = bytes_reply(std::move(file->content), file->mime_type);
    // A plain ASCII form of the name for the quoted `filename` parameter. Quotes and backslashes
    // would upset the quoting, and characters below 0x20 include line breaks, which may not stand
    // in a header. Each replaced byte gives one underscore, so é.png becomes __.png, with two.
    std::string ascii_name;
    for (char c : file->download_name)
        ascii_name.push_back(
            static_cast<unsigned char>(c) < 0x80 && c != '"' && c != '\\' && c >= 0x20 ? c : '_');
    // Sends the name twice: clients that know `filename*` take the full UTF-8 name from it, and
    // others fall back to the ASCII form.
    response.set(http::field::content_disposition,
                 std::string(disposition == Disposition::Inline ? "inline" : "attachment") +
                     "; filename=\"" + ascii_name + "\"; filename*=UTF-8''" +
                     percent_encoded(file->download_name));
    // Keeps browsers and proxies from storing the file, so that a later request comes back here
    // and passes the access checks again.
    response.set(http::field::cache_control, "no-store");
    return response;
}

// Runs `handler(actor, route)` for a signed-in chat user.
template <typename Handler> RouteHandler with_actor(const Routes& routes, Handler handler) {
    // Captures the shared pointer by value: each registered handler is then an owner of the
    // ChatRoutes, which lives until the last handler is gone. A captured reference would dangle
    // once registration has returned.
    return [routes, handler](const RouteRequest& route) -> Response {
        auto actor = chat_actor(*routes, route);
        if (!actor)
            return refusal_reply(actor.error());
        return handler(*routes, *actor, route);
    };
}

// Runs `handler(chat, actor, route, fields)` with the fields `read` from the JSON body.
template <typename Read, typename Handler>
RouteHandler with_read_body(const Routes& routes, Read read, Handler handler) {
    // Built on `with_actor`, so a caller who is not let in is refused before the body is read,
    // whatever the body holds. `read` and `handler` are copied into the closure because they are
    // used long after this call.
    return with_actor(routes, [read, handler](ChatRoutes& chat, const Actor& actor,
                                              const RouteRequest& route) {
        return with_body(route, read,
                         [&](const auto& fields) { return handler(chat, actor, route, fields); });
    });
}

// The upload counterpart of `with_read_body`: the actor comes first here too, and is needed before
// the file is taken, since the size limit depends on the actor's role. Group photos pass through
// here as well, so they start from the same role limit as attachments.
template <typename Handler> RouteHandler with_upload(const Routes& routes, Handler handler) {
    return with_actor(
        routes,
        [handler](ChatRoutes& chat, const Actor& actor, const RouteRequest& route) -> Response {
            auto file = take_upload(route, attachment_limits_for_role(actor.role).max_bytes);
            if (!file)
                return refusal_reply(file.error());
            // Passed as a modifiable object, so a handler may take it by plain reference, as the
            // attachment upload does, or by const reference, as the group photo does.
            return handler(chat, actor, route, *file);
        });
}

void add_user_and_channel_routes(Router& router, const Routes& routes) {
    using http::verb;
    router.add(verb::get, "/api/chat/users",
               with_actor(routes, [](ChatRoutes& chat, const Actor& actor, const RouteRequest&) {
                   return list_reply(chat.channels.colleagues(actor), [&](const Person& person) {
                       return user_json(person, chat.context.file_url);
                   });
               }));
    router.add(
        verb::get, "/api/chat/channels",
        with_actor(routes, [](ChatRoutes& chat, const Actor& actor, const RouteRequest& route) {
            // Only the exact text `true` asks for the archive; a missing value, `1` or `TRUE`
            // gives the conversations that are not archived.
            bool archived = route.query_value("archived") == "true";
            return list_reply(
                chat.channels.list(actor, archived ? Archived::Yes : Archived::No),
                [&](const ChannelView& view) { return channel_json(view, chat.context.file_url); });
        }));
    router.add(verb::post, "/api/chat/channels",
               with_read_body(routes, read_new_conversation,
                              [](ChatRoutes& chat, const Actor& actor, const RouteRequest&,
                                 const auto& fields) {
                                  return channel_reply(chat, chat.channels.create(actor, fields),
                                                       http::status::created);
                              }));
    router.add(
        verb::post, "/api/chat/channels/{id}/read",
        with_actor(routes, [](ChatRoutes& chat, const Actor& actor, const RouteRequest& route) {
            const std::string_view channel_id = route.param("id");
            // `mark_read` gives no value back, so the reply is put together here. The zero is
            // written as a constant and not counted again.
            return outcome_reply(chat.channels.mark_read(actor, channel_id), [&] {
                return nlohmann::json{{"id", channel_id}, {"unreadCount", 0}};
            });
        }));
    // `read_conversation_change` lets through either a name or an archive state, so one request
    // never does both.
    router.add(verb::patch, "/api/chat/channels/{id}",
               with_read_body(routes, read_conversation_change,
                              [](ChatRoutes& chat, const Actor& actor, const RouteRequest& route,
                                 const auto& fields) {
                                  return channel_reply(
                                      chat, chat.channels.update(actor, route.param("id"), fields));
                              }));
    router.add(verb::post, "/api/chat/channels/{id}/members",
               with_read_body(routes, read_new_members,
                              [](ChatRoutes& chat, const Actor& actor, const RouteRequest& route,
                                 const auto& fields) {
                                  return channel_reply(chat, chat.channels.add_members(
                                                                 actor, route.param("id"), fields));
                              }));
    router.add(
        verb::delete_, "/api/chat/channels/{id}/members/{userId}",
        with_actor(routes, [](ChatRoutes& chat, const Actor& actor, const RouteRequest& route) {
            const std::string_view channel_id = route.param("id");
            const std::string_view user_id = route.param("userId");
            // The service returns nothing on success, so the reply repeats the two ids from the
            // path, telling the client which member to take off which conversation.
            return outcome_reply(chat.channels.remove_member(actor, channel_id, user_id), [&] {
                return nlohmann::json{{"id", channel_id}, {"removed", user_id}};
            });
        }));
    // One route both grants and withdraws the admin right: the handler passes on the `isAdmin`
    // flag from the body, true or false.
    router.add(verb::patch, "/api/chat/channels/{id}/members/{userId}",
               with_read_body(routes, read_admin_flag,
                              [](ChatRoutes& chat, const Actor& actor, const RouteRequest& route,
                                 const auto& fields) {
                                  return channel_reply(
                                      chat, chat.channels.set_admin(actor, route.param("id"),
                                                                    route.param("userId"), fields));
                              }));
    // The body is a file, so the route is registered with BodyKind::Upload to match `with_upload`;
    // the two belong together.
    router.add(verb::post, "/api/chat/channels/{id}/avatar",
               with_upload(routes,
                           [](ChatRoutes& chat, const Actor& actor, const RouteRequest& route,
                              const UploadedFile& file) {
                               return channel_reply(chat, chat.channels.upload_avatar(
                                                              actor, route.param("id"), file));
                           }),
               BodyKind::Upload, Work::Heavy);
    router.add(
        verb::delete_, "/api/chat/channels/{id}/avatar",
        with_actor(routes, [](ChatRoutes& chat, const Actor& actor, const RouteRequest& route) {
            return channel_reply(chat, chat.channels.remove_avatar(actor, route.param("id")));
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
            // `page_reply` takes rows and not an outcome, so the refusal has to be answered before
            // the page is touched. The library and search routes follow the same pattern.
            if (!page)
                return refusal_reply(page.error());
            return page_reply(page->messages, page->has_more, [&](const MessageView& message) {
                return message_json(message, chat.context.file_url);
            });
        }));
    router.add(verb::post, "/api/chat/channels/{id}/messages",
               with_read_body(routes, read_message,
                              [](ChatRoutes& chat, const Actor& actor, const RouteRequest& route,
                                 const auto& fields) {
                                  return message_reply(
                                      chat, chat.messages.send(actor, route.param("id"), fields),
                                      http::status::created);
                              }));
    // `read_message_edit` looks at `body` alone, so an `attachments` key sent with an edit has no
    // effect.
    router.add(verb::patch, "/api/chat/messages/{id}",
               with_read_body(routes, read_message_edit,
                              [](ChatRoutes& chat, const Actor& actor, const RouteRequest& route,
                                 const auto& fields) {
                                  return message_reply(
                                      chat, chat.messages.edit(actor, route.param("id"), fields));
                              }));
    router.add(
        verb::delete_, "/api/chat/messages/{id}",
        with_actor(routes, [](ChatRoutes& chat, const Actor& actor, const RouteRequest& route) {
            const std::string_view message_id = route.param("id");
            // The message is gone from the reply as well: only its id is sent, taken from the
            // path.
            return outcome_reply(chat.messages.remove(actor, message_id), [&] {
                return nlohmann::json{{"id", message_id}};
            });
        }));
}

// An upload into `target`, answered with the stored attachment through `row_json`.
void add_upload_route(Router& router, const Routes& routes, const char* pattern,
                      UploadTarget target,
                      nlohmann::json (*row_json)(const AttachmentRow&, const FileUrl&)) {
    // `target` and `row_json` are captured by value because the handler outlives this call.
    // `row_json` is a plain function pointer, so a builder passed here must have exactly this
    // signature and cannot be a lambda with captures.
    router.add(http::verb::post, pattern,
               with_upload(routes,
                           [target, row_json](ChatRoutes& chat, const Actor& actor,
                                              const RouteRequest&, UploadedFile& file) {
                               return outcome_reply(
                                   chat.attachments.upload(actor, file, target),
                                   [&](const AttachmentRow& saved) {
                                       return row_json(saved, chat.context.file_url);
                                   },
                                   http::status::created);
                           }),
               BodyKind::Upload, Work::Heavy);
}

void add_attachment_routes(Router& router, const Routes& routes) {
    using http::verb;
    // Answers with the short attachment form; the library upload further down uses the longer one,
    // which adds the time, the conversation and who shared the file.
    add_upload_route(router, routes, "/api/chat/attachments/upload", UploadTarget::Chat,
                     attachment_json);
    router.add(verb::post, "/api/chat/attachments/{id}/share",
               with_read_body(routes, read_share,
                              [](ChatRoutes& chat, const Actor& actor, const RouteRequest& route,
                                 const auto& fields) {
                                  // The new messages are wrapped in an object under `sent`, unlike
                                  // the routes that answer with a single message directly.
                                  return outcome_reply(
                                      chat.attachments.share(actor, route.param("id"), fields),
                                      [&](const std::vector<MessageView>& sent) {
                                          nlohmann::json messages = nlohmann::json::array();
                                          for (const MessageView& message : sent)
                                              messages.push_back(
                                                  message_json(message, chat.context.file_url));
                                          return nlohmann::json{{"sent", std::move(messages)}};
                                      },
                                      http::status::created);
                              }));
    router.add(
        verb::delete_, "/api/chat/attachments/{id}",
        with_actor(routes, [](ChatRoutes& chat, const Actor& actor, const RouteRequest& route) {
            const std::string_view attachment_id = route.param("id");
            // The service hands back the removed file's record, from which the reply builds
            // `fileUrl`; the path gives only the attachment's id.
            return outcome_reply(
                chat.attachments.remove(actor, attachment_id), [&](const StoredFile& removed) {
                    return nlohmann::json{{"id", attachment_id},
                                          {"fileUrl", chat.context.file_url(removed.stored_name)}};
                });
        }));
    router.add(
        verb::get, "/api/chat/attachments/{id}/download",
        with_actor(routes, [](ChatRoutes& chat, const Actor& actor, const RouteRequest& route) {
            return file_reply(chat.attachments.download(actor, route.param("id")),
                              Disposition::Attachment);
        }));
    // Differs from the download route in asking for the preview and in sending it inline.
    // BodyKind::Json is spelled out only because the work kind comes after it in the argument
    // list; the handler reads no body.
    router.add(verb::get, "/api/chat/attachments/{id}/preview",
               with_actor(routes,
                          [](ChatRoutes& chat, const Actor& actor, const RouteRequest& route) {
                              return file_reply(chat.attachments.preview(actor, route.param("id")),
                                                Disposition::Inline);
                          }),
               BodyKind::Json, Work::Heavy);
    add_upload_route(router, routes, "/api/chat/library/upload", UploadTarget::Library,
                     library_item_json);
    router.add(
        verb::get, "/api/chat/library",
        with_actor(routes, [](ChatRoutes& chat, const Actor& actor, const RouteRequest& route) {
            // Filled by position, so the order of the query values must follow the order of the
            // request's fields. The values go on as they were sent; the handler does not check
            // them.
            LibraryRequest request{route.query_value("kind"), route.query_value("q"),
                                   route.query_value("before")};
            auto page = chat.library.list(actor, request);
            if (!page)
                return refusal_reply(page.error());
            return page_reply(page->items, page->has_more, [&](const AttachmentRow& item) {
                return library_item_json(item, chat.context.file_url);
            });
        }));
    router.add(
        verb::get, "/api/chat/search",
        with_actor(routes, [](ChatRoutes& chat, const Actor& actor, const RouteRequest& route) {
            SearchRequest request{route.query_value("q"), route.query_value("channelId"),
                                  route.query_value("before")};
            auto page = chat.search.search(actor, request);
            if (!page)
                return refusal_reply(page.error());
            // Each hit carries the whole message and the ranges that matched, so the client needs
            // no second request to show it.
            return page_reply(page->results, page->has_more, [&](const SearchHit& hit) {
                return search_hit_json(hit, chat.context.file_url);
            });
        }));
}

} // namespace

// The context is taken over by value, but its store, files, events and clock are references, so
// these must outlive the router's chat routes just as `auth` must.
void add_chat_routes(Router& router, const Authenticator& auth, ChatContext context) {
    // This local pointer ends with the function; from then on the handlers registered below are
    // what keeps the services alive.
    auto routes = std::make_shared<ChatRoutes>(auth, std::move(context));
    add_user_and_channel_routes(router, routes);
    add_message_routes(router, routes);
    add_attachment_routes(router, routes);
}

} // namespace orvane::server::chat
