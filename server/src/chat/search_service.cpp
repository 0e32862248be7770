/*
 * Turns a search request into one page of hits. The typed text is read into terms before the store
 * is touched; then one read transaction checks membership, resolves the cursor, fetches the rows
 * and marks the matches in each body. A refusal inside the transaction comes back through `done`,
 * and `page` is filled only on success.
 */
#include "chat/search_service.h"

#include "chat/access.h"

namespace orvane::server::chat {
Outcome<SearchPage> SearchService::search(const Actor& actor, const SearchRequest& request) {
    ORVANE_TRY(text, read_search(request.text.value_or("")));
    MessageSearch search{text->terms, text->name_text, std::nullopt, std::nullopt,
                         k_search_page + 1}; // one more tells whether another page exists
    std::optional<SearchPage> page;
    auto done = m_context.store.read("search messages", [&](ChatTransaction& tx) -> Outcome<void> {
        if (request.channel_id && !request.channel_id->empty()) {
            ORVANE_TRY(channel, member_channel(tx, *request.channel_id, actor));
            search.channel_id = channel->id;
        }
        if (request.before && !request.before->empty()) {
            auto cursor = tx.message(*request.before);
            // A message in a conversation the actor can't open gets the same refusal as an unknown
            // id.
            if (!cursor || !member_channel(tx, cursor->channel_id, actor))
                return refuse(400, "Unknown search cursor.");
            search.before_seq = cursor->seq;
        }
        auto rows = tx.search_messages(actor.id, search);
        // With pages of 20 the query asks for 21: a 21st row means another page and is dropped.
        bool has_more = rows.size() > k_search_page;
        if (has_more)
            rows.pop_back();
        std::vector<SearchHit> results;
        for (MessageView& view : message_views(tx, std::move(rows))) {
            auto ranges = matched_ranges(view.message.body.value_or(""), search.terms);
            results.push_back(SearchHit{std::move(view), std::move(ranges)});
        }
        page = SearchPage{std::move(results), has_more};
        return {};
    });
    if (!done)
        return done.error();
    return std::move(*page);
}

} // namespace orvane::server::chat
