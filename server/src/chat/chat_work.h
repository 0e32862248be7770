#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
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

using WriteWork = std::function<Outcome<void>(ChatTransaction&, Aftermath&)>;

// Runs `work` in a write transaction; sends its events with the commit (or after it, see
// EventPublisher::publishes_at_commit) and deletes its unused files after it. A refusal
// rolls everything back and sends nothing.
Outcome<void> write_and_publish(ChatContext& context, std::string_view what, const WriteWork& work);

// The same for work that answers a value: `work(tx, after)` returns an Outcome of it.
template <typename Work>
auto write_then_publish(ChatContext& context, std::string_view what, const Work& work)
    -> std::invoke_result_t<const Work&, ChatTransaction&, Aftermath&> {
    std::optional<std::invoke_result_t<const Work&, ChatTransaction&, Aftermath&>> answer;
    auto written = write_and_publish(context, what,
                                     [&](ChatTransaction& tx, Aftermath& after) -> Outcome<void> {
                                         answer.emplace(work(tx, after));
                                         if (!*answer)
                                             return answer->error();
                                         return {};
                                     });
    if (!written)
        return written.error();
    return std::move(*answer);
}

// Runs `work(tx)`, which returns an Outcome of a value, in a read transaction.
template <typename Work>
auto read_answer(ChatContext& context, std::string_view what, const Work& work)
    -> std::invoke_result_t<const Work&, ChatTransaction&> {
    std::optional<std::invoke_result_t<const Work&, ChatTransaction&>> answer;
    auto read = context.store.read(what, [&](ChatTransaction& tx) -> Outcome<void> {
        answer.emplace(work(tx));
        if (!*answer)
            return answer->error();
        return {};
    });
    if (!read)
        return read.error();
    return std::move(*answer);
}

} // namespace orvane::server::chat
