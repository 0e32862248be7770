#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/clock.h"
#include "core/event_publisher.h"
#include "storage/chat_store.h"
#include "storage/file_store.h"

namespace orvane::server::chat {

// What the chat services work with.
struct ChatContext {
    ChatStore& store;
    FileStore& files;
    EventPublisher& events;
    const Clock& clock;
    FileUrl file_url;
};

// The signed-in user a chat request acts for.
struct Actor {
    std::string id;
    std::string company_id;
    std::string role;
};

// A live event decided inside a transaction and sent once it has committed.
struct LiveEvent {
    std::vector<std::string> user_ids;
    std::string type;
    nlohmann::json data;
};

void publish_all(EventPublisher& events, const std::vector<LiveEvent>& live_events);

Millis now_millis(const Clock& clock);

} // namespace orvane::server::chat
