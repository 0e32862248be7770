/*
 * Turns the text filters of a request into a typed query and reads one page of attachments with
 * it. Bad filters are refused before a transaction is opened.
 */
#include "chat/library_service.h"

#include <chrono>

#include "core/iso_time.h"
#include "http/body_members.h"

namespace orvane::server::chat {
namespace {

// An empty `kind` or `before` counts as not given, while any other value must parse or the request
// gets a 400.
Outcome<LibraryQuery> query_from(const LibraryRequest& request) {
    LibraryQuery query;
    query.limit = k_library_page + 1; // one more tells whether another page exists
    if (request.kind && !request.kind->empty()) {
        if (*request.kind == "image")
            query.kind = LibraryKind::Image;
        else if (*request.kind == "file")
            query.kind = LibraryKind::File;
        else
            return refuse(400, "`kind` must be image or file.");
    }
    if (request.search)
        query.search = trimmed(*request.search);
    if (request.before && !request.before->empty()) {
        auto time = parse_iso8601(*request.before);
        if (!time)
            return refuse(400, "`before` must be a time.");
        // The store is asked in whole milliseconds since the epoch; a finer fraction of the given
        // time is cut off.
        query.before =
            std::chrono::duration_cast<std::chrono::milliseconds>(time->time_since_epoch()).count();
    }
    return query;
}

} // namespace

Outcome<LibraryPage> LibraryService::list(const Actor& actor, const LibraryRequest& request) {
    ORVANE_TRY(query, query_from(request));
    std::optional<LibraryPage> page;
    auto done = m_context.store.read("list library", [&](ChatTransaction& tx) -> Outcome<void> {
        auto rows = tx.library(actor.id, *query);
        // With 31 rows read, the last one only proves that more exist and is dropped, leaving 30;
        // with 30 or fewer, nothing is dropped.
        bool has_more = rows.size() > k_library_page;
        if (has_more)
            rows.pop_back();
        page = LibraryPage{std::move(rows), has_more};
        return {};
    });
    if (!done)
        return done.error();
    return std::move(*page);
}

} // namespace orvane::server::chat
