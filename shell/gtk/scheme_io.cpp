/*
 * Copies a custom-scheme request out of WebKit into a plain record and turns a plain response back
 * into WebKit objects. Reading pulls the body in blocks up to a fixed limit, and a failure there
 * discards the whole request. Answering wraps the body in a memory stream, attaches status and
 * headers, and finishes the request.
 */
#include "gtk/scheme_io.h"

#include "gtk/gobject_ptr.h"

#include <libsoup/soup.h>

#include <memory>
#include <string>

namespace orvane::gtk {

namespace {

// Downloads are the largest bodies the pages send; anything beyond this is refused rather
// than held in memory.
constexpr std::size_t k_max_body_bytes = std::size_t{512} * 1024 * 1024;

using SoupHeadersPtr = std::unique_ptr<SoupMessageHeaders, decltype(&soup_message_headers_unref)>;
using BytesPtr = std::unique_ptr<GBytes, decltype(&g_bytes_unref)>;

// Reads block until the stream ends, in steps of at most 64 KiB. An empty body is a success, not
// an error.
Result<std::string> read_body(WebKitURISchemeRequest* request) {
    // A zero-length body arrives as no stream at all.
    GObjectPtr<GInputStream> stream(webkit_uri_scheme_request_get_http_body(request));
    std::string body;
    if (!stream)
        return body;
    char buffer[64 * 1024];
    for (;;) {
        g_autoptr(GError) error = nullptr;
        const gssize n = g_input_stream_read(stream.get(), buffer, sizeof buffer, nullptr, &error);
        if (n < 0)
            return fail(std::string("cannot read the request body: ") + error->message);
        if (n == 0)
            return body;
        // Tested before appending, so the string never grows past the limit; a body of exactly
        // 536870912 bytes still passes.
        if (body.size() + static_cast<std::size_t>(n) > k_max_body_bytes)
            return fail("the request body is too large");
        body.append(buffer, static_cast<std::size_t>(n));
    }
}

} // namespace

Result<IpcRequest> read_scheme_request(WebKitURISchemeRequest* request) {
    IpcRequest result;
    const char* method = webkit_uri_scheme_request_get_http_method(request);
    result.method = method ? method : "GET";
    result.uri = webkit_uri_scheme_request_get_uri(request);
    if (SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request)) {
        SoupMessageHeadersIter iter;
        soup_message_headers_iter_init(&iter, headers);
        const char* name = nullptr;
        const char* value = nullptr;
        // Repeated headers stay separate entries, in the order they are iterated.
        while (soup_message_headers_iter_next(&iter, &name, &value))
            result.headers.emplace_back(name, value);
    }
    auto body = read_body(request);
    if (!body)
        return body.error();
    result.body = std::move(body.value());
    return result;
}

void finish_scheme_request(WebKitURISchemeRequest* request, const SchemeResponse& response) {
    // g_bytes_new copies the body, so the caller may drop the response once this returns, even if
    // WebKit has yet to read the stream.
    BytesPtr bytes(g_bytes_new(response.body.data(), response.body.size()), &g_bytes_unref);
    GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
    GObjectPtr<WebKitURISchemeResponse> reply(
        webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(response.body.size())));
    webkit_uri_scheme_response_set_status(reply.get(), static_cast<guint>(response.status),
                                          soup_status_get_phrase(response.status));

    // Content-Type travels in the header set as well: scripts otherwise read it as null.
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    // Appending rather than replacing keeps repeated headers, such as several Set-Cookie lines.
    for (const auto& [name, value] : response.headers)
        soup_message_headers_append(headers, name.c_str(), value.c_str());
    if (const auto type = response.header("Content-Type"))
        webkit_uri_scheme_response_set_content_type(reply.get(), type->c_str());
    // The response takes ownership of the header set.
    webkit_uri_scheme_response_set_http_headers(reply.get(), headers);
    // WebKit holds its own references from here; the smart pointers release ours on return.
    webkit_uri_scheme_request_finish_with_response(request, reply.get());
}

} // namespace orvane::gtk
