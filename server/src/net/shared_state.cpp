#include "net/shared_state.h"

#include "net/websocket_session.h"

#include <algorithm>
#include <set>

namespace orvane::server {

SharedState::SharedState(std::size_t connections_per_user)
    : m_connections_per_user(connections_per_user) {}

bool SharedState::join(const std::string& user_id,
                       const std::shared_ptr<WebsocketSession>& session) {
    std::scoped_lock lock(m_mutex);
    auto& sessions = m_sessions[user_id];
    std::erase_if(sessions, [](const auto& weak) { return weak.expired(); });
    if (sessions.size() >= m_connections_per_user)
        return false;
    sessions.push_back(session);
    return true;
}

void SharedState::leave(const std::string& user_id, const WebsocketSession* session) {
    std::scoped_lock lock(m_mutex);
    const auto found = m_sessions.find(user_id);
    if (found == m_sessions.end())
        return;
    // Called from the session's destructor, when its weak pointer has already expired.
    std::erase_if(found->second, [session](const auto& weak) {
        const auto strong = weak.lock();
        return !strong || strong.get() == session;
    });
    if (found->second.empty())
        m_sessions.erase(found);
}

void SharedState::publish(const std::vector<std::string>& user_ids, std::string_view type,
                          const nlohmann::json& data) {
    const auto frame =
        std::make_shared<const std::string>(nlohmann::json{{"type", type}, {"data", data}}.dump(
            -1, ' ', false, nlohmann::json::error_handler_t::replace));
    const std::set<std::string, std::less<>> recipients(user_ids.begin(), user_ids.end());

    std::vector<std::shared_ptr<WebsocketSession>> targets;
    {
        std::scoped_lock lock(m_mutex);
        for (const std::string& user_id : recipients) {
            const auto found = m_sessions.find(user_id);
            if (found == m_sessions.end())
                continue;
            for (const auto& weak : found->second)
                if (auto session = weak.lock())
                    targets.push_back(std::move(session));
        }
    }
    for (const auto& session : targets)
        session->send(frame);
}

std::size_t SharedState::connection_count() const {
    std::scoped_lock lock(m_mutex);
    std::size_t count = 0;
    for (const auto& [user, sessions] : m_sessions)
        count += sessions.size();
    return count;
}

} // namespace orvane::server
