#include "net/shared_state.h"

#include "net/websocket_frames.h"
#include "net/websocket_session.h"

#include <algorithm>
#include <boost/asio/post.hpp>
#include <set>

namespace orvane::server {

namespace {

std::vector<std::shared_ptr<WebsocketSession>>&
lane_of(std::vector<std::vector<std::shared_ptr<WebsocketSession>>>& lanes,
        const WebsocketSession& session) {
    const auto found = std::find_if(lanes.begin(), lanes.end(), [&](const auto& sessions) {
        return &sessions.front()->lane() == &session.lane();
    });
    return found != lanes.end() ? *found : lanes.emplace_back();
}

} // namespace

SharedState::SharedState(std::size_t connections_per_user)
    : m_connections_per_user(connections_per_user) {}

bool SharedState::join(const std::string& user_id, const std::string& token_id,
                       const std::shared_ptr<WebsocketSession>& session) {
    std::scoped_lock lock(m_mutex);
    auto& sessions = m_sessions[user_id];
    std::erase_if(sessions,
                  [](const Connection& connection) { return connection.session.expired(); });
    if (sessions.size() >= m_connections_per_user)
        return false;
    sessions.push_back({session, token_id});
    return true;
}

void SharedState::leave(const std::string& user_id, const WebsocketSession* session) {
    std::scoped_lock lock(m_mutex);
    const auto found = m_sessions.find(user_id);
    if (found == m_sessions.end())
        return;
    // Called from the session's destructor, when its weak pointer has already expired.
    std::erase_if(found->second, [session](const Connection& connection) {
        const auto strong = connection.session.lock();
        return !strong || strong.get() == session;
    });
    if (found->second.empty())
        m_sessions.erase(found);
}

void SharedState::publish(const std::vector<std::string>& user_ids, std::string_view type,
                          const nlohmann::json& data) {
    // Encoded once: every connection sends the same bytes.
    const auto frame = std::make_shared<const std::string>(
        websocket_frames::encode(websocket_frames::Opcode::text,
                                 nlohmann::json{{"type", type}, {"data", data}}.dump(
                                     -1, ' ', false, nlohmann::json::error_handler_t::replace)));
    const std::set<std::string, std::less<>> recipients(user_ids.begin(), user_ids.end());

    // One task per lane delivers to all of that lane's connections.
    std::vector<std::vector<std::shared_ptr<WebsocketSession>>> lanes;
    {
        std::scoped_lock lock(m_mutex);
        for (const std::string& user_id : recipients) {
            const auto found = m_sessions.find(user_id);
            if (found == m_sessions.end())
                continue;
            for (const Connection& connection : found->second)
                if (auto session = connection.session.lock())
                    lane_of(lanes, *session).push_back(std::move(session));
        }
    }
    for (auto& sessions : lanes) {
        const auto& lane = sessions.front()->lane();
        boost::asio::post(lane, [sessions = std::move(sessions), frame] {
            for (const auto& session : sessions)
                session->deliver(frame);
        });
    }
}

template <typename Match>
void SharedState::end_where(Match match, boost::beast::websocket::close_code code) {
    std::vector<std::shared_ptr<WebsocketSession>> ended;
    {
        std::scoped_lock lock(m_mutex);
        for (auto user = m_sessions.begin(); user != m_sessions.end();) {
            std::erase_if(user->second, [&](const Connection& connection) {
                if (!match(user->first, connection))
                    return false;
                if (auto session = connection.session.lock())
                    ended.push_back(std::move(session));
                return true;
            });
            user = user->second.empty() ? m_sessions.erase(user) : std::next(user);
        }
    }
    for (const auto& session : ended)
        session->end(code);
}

void SharedState::end_token(std::string_view token_id) {
    end_where([token_id](std::string_view, const Connection& connection) {
        return connection.token_id == token_id;
    });
}

void SharedState::end_user(std::string_view user_id) {
    end_where([user_id](std::string_view user, const Connection&) { return user == user_id; });
}

void SharedState::end_all_for_restart() {
    end_where([](std::string_view, const Connection&) { return true; },
              boost::beast::websocket::close_code::service_restart);
}

std::size_t SharedState::connection_count() const {
    std::scoped_lock lock(m_mutex);
    std::size_t count = 0;
    for (const auto& [user, sessions] : m_sessions)
        count += sessions.size();
    return count;
}

} // namespace orvane::server
