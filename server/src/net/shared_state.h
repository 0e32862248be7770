#pragma once

#include "net/event_publisher.h"

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orvane::server {

class WebsocketSession;

// Who is connected: the open live connections of each user. Publishing copies the
// connection list under the lock and sends outside it.
class SharedState final : public EventPublisher {
  public:
    explicit SharedState(std::size_t connections_per_user);

    // Adds a connection for `user_id`; false when the user already holds the maximum.
    bool join(const std::string& user_id, const std::shared_ptr<WebsocketSession>& session);
    void leave(const std::string& user_id, const WebsocketSession* session);

    void publish(const std::vector<std::string>& user_ids, std::string_view type,
                 const nlohmann::json& data) override;

    std::size_t connection_count() const;

  private:
    std::size_t m_connections_per_user;
    mutable std::mutex m_mutex;
    std::map<std::string, std::vector<std::weak_ptr<WebsocketSession>>, std::less<>> m_sessions;
};

} // namespace orvane::server
