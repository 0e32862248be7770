#pragma once

// The whole service without sockets, for route tests: a fresh data folder, a clock the test
// moves, every mail and live event recorded, and a small company of people.

#include "app/app.h"
#include "auth/mailer.h"
#include "core/clock.h"
#include "core/event_publisher.h"
#include "core/live_connections.h"
#include "support/reply.h"
#include "support/test_database.h"

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace orvane::server::testing {

// A folder under the system's temporary folder, removed with everything in it.
class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

class FakeClock final : public Clock {
  public:
    std::chrono::system_clock::time_point now() const override { return m_now; }
    void advance(std::chrono::system_clock::duration by) { m_now += by; }

  private:
    std::chrono::system_clock::time_point m_now = std::chrono::system_clock::now();
};

class RecordingMailer final : public Mailer {
  public:
    Outcome<void> send(const MailMessage& message) override;
    std::vector<MailMessage> take();

  private:
    std::mutex m_mutex;
    std::vector<MailMessage> m_sent;
};

struct SentEvent {
    std::vector<std::string> user_ids;
    std::string type;
    nlohmann::json data;
};

// Records live events and the live connections the service asked to end.
class RecordingEvents final : public EventPublisher, public LiveConnections {
  public:
    void publish(const std::vector<std::string>& user_ids, std::string_view type,
                 const nlohmann::json& data) override;
    void end_token(std::string_view token_id) override;
    void end_user(std::string_view user_id) override;
    std::vector<SentEvent> sent;
    std::vector<std::string> ended_tokens;
    std::vector<std::string> ended_users;
};

// Answers `request` as a connection would: an upload route's body goes through the app's
// form reader (in small pieces, as it would arrive) before the route runs.
Response handle_as_connection(App& app, const Request& request);

class ServiceFixture {
  public:
    // People: "priya@test" (USER), "avery@test" (SUPER_ADMIN), "theo@test" (OJT_TRAINEE).
    ServiceFixture();
    // The same, with live events and connections going to `events` and `live`.
    ServiceFixture(EventPublisher& events, LiveConnections& live);

    // A request as the client sends it; `token` adds the bearer header.
    Reply call(http::verb method, const std::string& target, const nlohmann::json& body = nullptr,
               const std::string& token = "", const std::string& peer = "198.51.100.7");

    // A multipart upload with one `file` part, as the client's upload request sends it, read
    // as a connection reads it (see handle_as_connection).
    Reply upload(const std::string& target, const std::string& token, const std::string& file_name,
                 const std::string& type, const std::string& bytes);

    // Signs in through the one-time-code flow and gives the token.
    std::string sign_in(const std::string& email);

    // The code of the last mail sent to `email`, or "" when none was sent.
    std::string last_code(const std::string& email);

    const std::string& user_id(const std::string& email) const { return m_ids.at(email); }
    App& app() { return *m_app; }
    FakeClock& clock() { return m_clock; }
    RecordingMailer& mailer() { return *m_mailer; }
    const std::filesystem::path& folder() const { return m_folder.path(); }

  private:
    TempFolder m_folder;
    TestDatabase m_database;
    FakeClock m_clock;
    RecordingEvents m_events;
    RecordingMailer* m_mailer = nullptr;
    std::unique_ptr<App> m_app;
    std::map<std::string, std::string> m_ids;
    std::map<std::string, std::string> m_codes;
};

} // namespace orvane::server::testing
