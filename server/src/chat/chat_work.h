#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "chat/chat_context.h"

namespace orvane::server::chat {

// What a write leaves to do once it has committed: live events to send and stored files
// that nothing shows any more.
struct Aftermath {
    std::vector<LiveEvent> events;
    std::vector<std::string> unused_files;

    void publish(std::vector<std::string> user_ids, std::string type, nlohmann::json data) {
        events.push_back({std::move(user_ids), std::move(type), std::move(data)});
    }
};

using WriteWork = std::function<Outcome<nlohmann::json>(ChatTransaction&, Aftermath&)>;
using ReadWork = std::function<Outcome<nlohmann::json>(ChatTransaction&)>;

// Runs `work` in a write transaction; sends its events with the commit (or after it, see
// EventPublisher::publishes_at_commit) and deletes its unused files after it. A refusal
// rolls everything back and sends nothing.
Outcome<nlohmann::json> write_then_publish(ChatContext& context, std::string_view what,
                                           const WriteWork& work);

Outcome<nlohmann::json> read_json(ChatContext& context, std::string_view what,
                                  const ReadWork& work);

} // namespace orvane::server::chat
