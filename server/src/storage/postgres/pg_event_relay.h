#pragma once

#include "core/event_publisher.h"
#include "core/live_connections.h"
#include "core/outcome.h"
#include "storage/postgres/pg_connection.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace orvane::server::postgres {

// Carries live events and the ending of live connections between the service processes that
// share one PostgreSQL database schema. Each is sent with NOTIFY on the schema's own channel and
// acted on when its notification arrives, in every process including the sender's, so all
// processes see them in one order. A payload too large for a notification travels as the id
// of a row that holds it.
class PgEventRelay final : public EventPublisher, public LiveConnections {
  public:
    // Listens on `url`; what arrives goes to this process's own connections, `events` and
    // `live`. When listening breaks, events may be missed until it resumes: `missed_events`
    // runs then, and again once it has resumed, to end this process's live connections so
    // that their clients connect again and reload what they missed.
    static Outcome<std::unique_ptr<PgEventRelay>> start(std::string url, EventPublisher& events,
                                                        LiveConnections& live,
                                                        std::function<void()> missed_events);
    ~PgEventRelay() override;

    void publish(const std::vector<std::string>& user_ids, std::string_view type,
                 const nlohmann::json& data) override;
    void end_token(std::string_view token_id) override;
    void end_user(std::string_view user_id) override;
    // Inside a write transaction the notification is part of it.
    bool publishes_at_commit() const override { return true; }

  private:
    PgEventRelay(std::string url, EventPublisher& events, LiveConnections& live,
                 std::function<void()> missed_events)
        : m_url(std::move(url)), m_events(events), m_live(live),
          m_missed_events(std::move(missed_events)) {}

    void send(const nlohmann::json& message);
    // Sends `payload` on `connection`; a database failure throws.
    static void notify(PgConnection& connection, const std::string& payload);
    void listen();
    void act_on(std::string_view payload, PgConnection& listener);

    std::string m_url;
    EventPublisher& m_events;
    LiveConnections& m_live;
    std::function<void()> m_missed_events;
    std::mutex m_sender_mutex;
    std::unique_ptr<PgConnection> m_sender;
    std::unique_ptr<PgConnection> m_listener;
    std::atomic<bool> m_stopping = false;
    std::thread m_thread;
};

} // namespace orvane::server::postgres
