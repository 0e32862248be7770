/*
 * Runs a piece of work inside a store transaction and carries its JSON result out through an
 * optional, since the transaction callback itself returns no value. Writes also collect events and
 * unused files, which are handled around the commit.
 */
#include "chat/chat_work.h"

#include <optional>
#include <utility>

namespace orvane::server::chat {

Outcome<nlohmann::json> write_then_publish(ChatContext& context, std::string_view what,
                                           const WriteWork& work) {
    Aftermath aftermath;
    std::optional<nlohmann::json> reply;
    auto committed = context.store.write(what, [&](ChatTransaction& tx) -> Outcome<void> {
        // Starts empty on each run, so events from an earlier run of this callback can't be sent.
        aftermath = {};
        ORVANE_TRY(result, work(tx, aftermath));
        aftermath.unused_files = tx.delete_unused_files();
        if (context.events.publishes_at_commit())
            publish_all(context.events, std::exchange(aftermath.events, {}));
        reply = std::move(*result);
        return {};
    });
    if (!committed)
        return committed.error();
    // Files can't be rolled back, so they go only once the commit has succeeded.
    for (const std::string& name : aftermath.unused_files)
        context.files.remove(name);
    publish_all(context.events, aftermath.events);
    return std::move(*reply);
}

Outcome<nlohmann::json> read_json(ChatContext& context, std::string_view what,
                                  const ReadWork& work) {
    std::optional<nlohmann::json> reply;
    auto done = context.store.read(what, [&](ChatTransaction& tx) -> Outcome<void> {
        ORVANE_TRY(result, work(tx));
        reply = std::move(*result);
        return {};
    });
    if (!done)
        return done.error();
    return std::move(*reply);
}

} // namespace orvane::server::chat
