/*
 * Answers a file request by asking the store for the path behind the name and opening it. An
 * unknown name and a file that can't be opened get the same 404.
 */
#include "files/file_routes.h"

#include "http/replies.h"

namespace orvane::server {

namespace {

Response serve_file(const RouteRequest& route, const FileStore& files) {
    const std::string_view name = route.param("name");
    const auto path = files.find(name);
    if (!path)
        return refusal_reply(http::status::not_found, "Not found.");
    auto content = ReplyContent::open_file(*path);
    if (!content)
        return refusal_reply(http::status::not_found, "Not found.");
    // The content type is worked out from the name alone, not from the bytes.
    Response response = bytes_reply(std::move(*content), FileStore::content_type(name));
    // A name never gets other content, so the file may be cached for good.
    response.set(http::field::cache_control, "private, max-age=31536000, immutable");
    return response;
}

} // namespace

void add_file_routes(Router& router, const FileStore& files) {
    // The handler holds a reference to the store, which must therefore outlive the router.
    router.add(http::verb::get, "/files/{name}",
               [&files](const RouteRequest& route) { return serve_file(route, files); });
}

} // namespace orvane::server
