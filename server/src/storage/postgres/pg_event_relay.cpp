#include "storage/postgres/pg_event_relay.h"

#include "core/log.h"

#include <chrono>
#include <libpq-fe.h>
#include <poll.h>

namespace orvane::server::postgres {

namespace {

// NOTIFY refuses payloads of 8000 bytes or more.
constexpr std::size_t k_largest_notice = 7900;
constexpr int k_poll_ms = 200;
constexpr auto k_reconnect_pause = std::chrono::seconds(1);

} // namespace

Outcome<std::unique_ptr<PgEventRelay>> PgEventRelay::start(std::string url, EventPublisher& events,
                                                           LiveConnections& live) {
    ORVANE_TRY(listener, PgConnection::connect(url));
    ORVANE_TRY(sender, PgConnection::connect(url));
    try {
        (*listener)->execute_script("LISTEN orvane_live");
    } catch (const sql::Error& error) {
        return refuse(500, std::string("cannot listen for live events: ") + error.what());
    }
    std::unique_ptr<PgEventRelay> relay(new PgEventRelay(std::move(url), events, live));
    relay->m_listener = std::move(*listener);
    relay->m_sender = std::move(*sender);
    relay->m_thread = std::thread([target = relay.get()] { target->listen(); });
    return relay;
}

PgEventRelay::~PgEventRelay() {
    m_stopping = true;
    if (m_thread.joinable())
        m_thread.join();
}

void PgEventRelay::publish(const std::vector<std::string>& user_ids, std::string_view type,
                           const nlohmann::json& data) {
    send({{"kind", "event"}, {"users", user_ids}, {"type", type}, {"data", data}});
}

void PgEventRelay::end_token(std::string_view token_id) {
    send({{"kind", "end_token"}, {"id", token_id}});
}

void PgEventRelay::end_user(std::string_view user_id) {
    send({{"kind", "end_user"}, {"id", user_id}});
}

void PgEventRelay::send(const nlohmann::json& message) {
    const std::string payload = message.dump();
    std::scoped_lock lock(m_sender_mutex);
    try {
        if (!m_sender->usable()) {
            auto again = PgConnection::connect(m_url);
            if (!again) {
                log_line("cannot relay a live event: " + again.error().text);
                return;
            }
            m_sender = std::move(*again);
        }
        if (payload.size() <= k_largest_notice) {
            m_sender->execute("SELECT pg_notify('orvane_live', ?)", payload);
            return;
        }
        // Rows outlive their notification a little, for listeners that read them late.
        m_sender->execute(
            "DELETE FROM live_events WHERE stored_at < now() - interval '10 minutes'");
        m_sender->execute(
            "WITH stored AS (INSERT INTO live_events (payload) VALUES (?) RETURNING id)"
            " SELECT pg_notify('orvane_live', '#' || id) FROM stored",
            payload);
    } catch (const sql::Error& error) {
        log_line(std::string("cannot relay a live event: ") + error.what());
    }
}

void PgEventRelay::listen() {
    while (!m_stopping) {
        if (!m_listener->usable()) {
            std::this_thread::sleep_for(k_reconnect_pause);
            auto again = PgConnection::connect(m_url);
            if (!again)
                continue;
            try {
                (*again)->execute_script("LISTEN orvane_live");
            } catch (const sql::Error&) {
                continue;
            }
            log_line("listening for live events again; some may have been missed");
            m_listener = std::move(*again);
        }
        PGconn* raw = m_listener->native();
        pollfd watched{PQsocket(raw), POLLIN, 0};
        if (::poll(&watched, 1, k_poll_ms) <= 0)
            continue;
        if (PQconsumeInput(raw) == 0) {
            log_line(std::string("live events interrupted: ") + PQerrorMessage(raw));
            continue;
        }
        while (PGnotify* notice = PQnotifies(raw)) {
            const std::string payload = notice->extra;
            PQfreemem(notice);
            act_on(payload, *m_listener);
        }
    }
}

void PgEventRelay::act_on(std::string_view payload, PgConnection& listener) {
    std::string text(payload);
    try {
        if (payload.starts_with('#')) {
            sql::Statement row = listener.prepare("SELECT payload FROM live_events WHERE id = ?");
            row.bind(1, payload.substr(1));
            if (!row.step())
                return;
            text = row.text(0);
        }
    } catch (const sql::Error& error) {
        log_line(std::string("cannot read a live event: ") + error.what());
        return;
    }
    try {
        const auto message = nlohmann::json::parse(text);
        const std::string kind = message.at("kind").get<std::string>();
        if (kind == "event")
            m_events.publish(message.at("users").get<std::vector<std::string>>(),
                             message.at("type").get<std::string>(), message.at("data"));
        else if (kind == "end_token")
            m_live.end_token(message.at("id").get<std::string>());
        else if (kind == "end_user")
            m_live.end_user(message.at("id").get<std::string>());
    } catch (const nlohmann::json::exception& error) {
        log_line(std::string("a live event that is not ours: ") + error.what());
    }
}

} // namespace orvane::server::postgres
