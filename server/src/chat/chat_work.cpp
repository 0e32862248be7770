/*
 * Runs a write, collects its unused files in the same transaction, and touches the file storage
 * only once the commit has succeeded.
 */
#include "chat/chat_work.h"

#include <utility>

namespace orvane::server::chat {

Outcome<void> write_and_publish(ChatContext& context, std::string_view what,
                                const WriteWork& work) {
    Aftermath aftermath;
    auto committed = context.store.write(what, [&](ChatTransaction& tx) -> Outcome<void> {
        aftermath = {};
        ORVANE_TRY(done, work(tx, aftermath));
        aftermath.unused_files = tx.delete_unused_files();
        // Taking the events out leaves the list empty, so the publish_all after the commit does
        // not send them twice.
        if (context.events.publishes_at_commit())
            publish_all(context.events, std::exchange(aftermath.events, {}));
        return {};
    });
    if (!committed)
        return committed.error();
    for (const std::string& name : aftermath.unused_files)
        context.files.remove(name);
    publish_all(context.events, aftermath.events);
    return {};
}

} // namespace orvane::server::chat
