#pragma once

#include "core/event_publisher.h"
#include "core/live_connections.h"

#include <boost/beast/websocket/rfc6455.hpp>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace orvane::server {

class WebsocketSession;

// Who is connected: the open live connections of each user, with the token each opened
// with. Publishing and ending copy the connection list under the lock and act outside it.
class SharedState final : public EventPublisher, public LiveConnections {
  public:
    explicit SharedState(std::size_t connections_per_user);

    // Adds a connection for `user_id`; false when the user already holds the maximum.
    bool join(const std::string& user_id, const std::string& token_id,
              const std::shared_ptr<WebsocketSession>& session);
    void leave(const std::string& user_id, const WebsocketSession* session);

    void publish(const std::vector<std::string>& user_ids, std::string_view type,
                 const nlohmann::json& data) override;

    // Ended connections leave the list at once, so nothing published afterwards reaches
    // them, and then close.
    void end_token(std::string_view token_id) override;
    void end_user(std::string_view user_id) override;

    // Every open connection, told that the service restarts: their clients reconnect, to
    // another process or to this one once it is back.
    void end_all_for_restart();

    std::size_t connection_count() const;

  private:
    struct Connection {
        std::weak_ptr<WebsocketSession> session;
        std::string token_id;
    };

    // Takes the connections that match out of the list and ends them.
    template <typename Match>
    void end_where(Match match, boost::beast::websocket::close_code code =
                                    boost::beast::websocket::close_code::policy_error);

    std::size_t m_connections_per_user;
    mutable std::mutex m_mutex;
    std::map<std::string, std::vector<Connection>, std::less<>> m_sessions;
};

} // namespace orvane::server
