/*
 * Sends collected live events in the order they were added, and reads the given clock as whole
 * milliseconds since its epoch.
 */
#include "chat/chat_context.h"

namespace orvane::server::chat {

void publish_all(EventPublisher& events, const std::vector<LiveEvent>& live_events) {
    for (const LiveEvent& event : live_events)
        events.publish(event.user_ids, event.type, event.data);
}

Millis now_millis(const Clock& clock) {
    using namespace std::chrono;
    return duration_cast<milliseconds>(clock.now().time_since_epoch()).count();
}

} // namespace orvane::server::chat
