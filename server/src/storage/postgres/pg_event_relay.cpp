#include "storage/postgres/pg_event_relay.h"

#include "core/log.h"
#include "storage/postgres/pg_database.h"

#include <chrono>
#include <libpq-fe.h>
#include <poll.h>

namespace orvane::server::postgres {

namespace {

// NOTIFY refuses payloads of 8000 bytes or more.
constexpr std::size_t k_largest_notice = 7900;
constexpr int k_poll_ms = 200;
constexpr auto k_reconnect_pause = std::chrono::seconds(1);

// The channel of the connection's schema: deployments that share a database in different
// schemas never hear each other. A schema name may be long or hold any character, so the
// channel carries a hash of it, which fits a channel name's 63 bytes and needs no quoting.
constexpr std::string_view k_schema_channel =
    "'orvane_live_' || left(encode(sha256(convert_to(current_schema(), 'UTF8')), 'hex'), 32)";

// Listens on `connection` for its schema's channel. The connection's application name gets
// " live events" added, so that it can be told from the process's others in pg_stat_activity.
void listen_on_schema_channel(PgConnection& connection) {
    sql::Statement channel =
        connection.prepare("SELECT " + std::string(k_schema_channel) +
                           ", set_config('application_name', concat_ws(' ', nullif(current_setting("
                           "'application_name'), ''), 'live events'), false)");
    if (!channel.step() || channel.is_null(0))
        throw sql::Error("the connection has no schema to listen in");
    // Hex digits after a fixed prefix: nothing in it can change the statement.
    connection.execute_script("LISTEN " + channel.text(0));
}

} // namespace

Outcome<std::unique_ptr<PgEventRelay>> PgEventRelay::start(std::string url, EventPublisher& events,
                                                           LiveConnections& live,
                                                           std::function<void()> missed_events) {
    ORVANE_TRY(listener, PgConnection::connect(url));
    ORVANE_TRY(sender, PgConnection::connect(url));
    try {
        listen_on_schema_channel(**listener);
    } catch (const sql::Error& error) {
        return refuse(500, std::string("cannot listen for live events: ") + error.what());
    }
    std::unique_ptr<PgEventRelay> relay(
        new PgEventRelay(std::move(url), events, live, std::move(missed_events)));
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
    // A failure inside a write transaction fails the write: nothing is half done.
    if (PgConnection* writing = PgDatabase::writing_on_this_thread())
        return notify(*writing, payload);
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
        notify(*m_sender, payload);
    } catch (const sql::Error& error) {
        log_line(std::string("cannot relay a live event: ") + error.what());
    }
}

void PgEventRelay::notify(PgConnection& connection, const std::string& payload) {
    if (payload.size() <= k_largest_notice) {
        connection.execute("SELECT pg_notify(" + std::string(k_schema_channel) + ", ?)", payload);
        return;
    }
    // Rows outlive their notification a little, for listeners that read them late.
    connection.execute("DELETE FROM live_events WHERE stored_at < now() - interval '10 minutes'");
    connection.execute("WITH stored AS (INSERT INTO live_events (payload) VALUES (?) RETURNING id)"
                       " SELECT pg_notify(" +
                           std::string(k_schema_channel) + ", '#' || id) FROM stored",
                       payload);
}

void PgEventRelay::listen() {
    bool listening = true;
    auto interrupted = [&] {
        log_line(std::string("live events interrupted: ") + PQerrorMessage(m_listener->native()));
        m_missed_events();
        listening = false;
    };
    while (!m_stopping) {
        if (listening && !m_listener->usable())
            interrupted();
        if (!listening) {
            std::this_thread::sleep_for(k_reconnect_pause);
            auto again = PgConnection::connect(m_url);
            if (!again)
                continue;
            try {
                listen_on_schema_channel(**again);
            } catch (const sql::Error&) {
                continue;
            }
            m_listener = std::move(*again);
            // Connections opened while nobody listened missed events too.
            log_line("listening for live events again; ending live connections to reload");
            m_missed_events();
            listening = true;
        }
        PGconn* raw = m_listener->native();
        pollfd watched{PQsocket(raw), POLLIN, 0};
        if (::poll(&watched, 1, k_poll_ms) <= 0)
            continue;
        if (PQconsumeInput(raw) == 0) {
            interrupted();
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
