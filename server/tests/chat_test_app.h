#pragma once

// A whole service without sockets for chat route tests: a fresh data folder, a company of
// six people plus one person of another company, tokens minted with the folder's secret, and
// every live event recorded with its recipients.

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/app.h"
#include "auth/mailer.h"
#include "auth/secret_file.h"
#include "auth/token_signer.h"
#include "core/random.h"
#include "storage/chat_store.h"
#include "support/json_request.h"
#include "support/service_fixture.h"

namespace orvane::server::chat::testing_support {

using server::testing::RecordingEvents;
using server::testing::Reply;
using server::testing::SentEvent;

class ChatTestApp {
  public:
    ChatTestApp() {
        m_folder = std::filesystem::temp_directory_path() / ("orvane-chat-test-" + random_id(""));
        m_options.data_dir = m_folder;
        m_database.use_in(m_options);
        auto app = App::open(m_options, m_clock, m_events, m_events,
                             make_mailer("log", m_options.mail_from, m_folder, m_clock));
        if (!app)
            throw std::runtime_error(app.error().text);
        m_app = std::move(*app);
        m_app->set_public_url("http://files.test");
        auto& services = m_app->services();
        auto company = services.companies.create("Orvane Test", {"TEAM_CHAT", "PROJECTS"});
        if (!company)
            throw std::runtime_error(company.error().text);
        // Trainees open only Projects, so Theo has no chat.
        const std::vector<NewUser> people{
            {company->id, "avery@test", "Avery Stone", "SUPER_ADMIN"},
            {company->id, "jordan@test", "Jordan Blake", "COMPANY_ADMIN"},
            {company->id, "priya@test", "Priya Shah", "USER"},
            {company->id, "leo@test", "Leo Martins", "USER"},
            {company->id, "mina@test", "Mina Park", "USER"},
            {company->id, "theo@test", "Theo Grant", "OJT_TRAINEE"}};
        for (const NewUser& person : people)
            add_person(person);
        auto other = services.companies.create("Elsewhere Inc", {"TEAM_CHAT"});
        add_person({other->id, "olga@elsewhere.test", "Olga Out", "COMPANY_ADMIN"});
        m_secret = *load_or_create_secret(m_folder / "token-secret");
    }

    ~ChatTestApp() {
        m_app.reset();
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }

    // People by first name: Avery (SUPER_ADMIN), Jordan (COMPANY_ADMIN), Priya, Leo,
    // Mina (USER), Theo (no chat); Olga works for another company.
    const std::string& id(const std::string& first_name) const { return m_people.at(first_name); }

    Reply call(http::verb method, const std::string& target, const std::string& as,
               const nlohmann::json& body = nullptr) {
        return call_with_token(method, target, token(as), body);
    }

    // The same with the bearer token as given; no header when it is empty.
    Reply call_with_token(http::verb method, const std::string& target, const std::string& token,
                          const nlohmann::json& body = nullptr) {
        return send(server::testing::json_request(method, target, token, body));
    }

    Reply upload(const std::string& target, const std::string& as, const std::string& file_name,
                 const std::string& type, const std::string& bytes) {
        Request request(http::verb::post, target, 11);
        request.set(http::field::authorization, "Bearer " + token(as));
        request.set(http::field::content_type, "multipart/form-data; boundary=TestBoundary7");
        request.body() =
            "--TestBoundary7\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" +
            file_name + "\"\r\nContent-Type: " + type + "\r\n\r\n" + bytes +
            "\r\n--TestBoundary7--\r\n";
        request.prepare_payload();
        return send(request);
    }

    // A group `admin` makes with `others`, by its id; the events of making it are dropped.
    std::string group(const std::string& admin, std::initializer_list<const char*> others,
                      const std::string& name = "Team") {
        nlohmann::json member_ids = nlohmann::json::array();
        for (const char* other : others)
            member_ids.push_back(id(other));
        Reply reply = call(http::verb::post, "/api/chat/channels", admin,
                           {{"type", "GROUP"}, {"name", name}, {"memberIds", member_ids}});
        EXPECT_EQ(reply.status, 201) << reply.body;
        take_events();
        return reply.json["data"]["id"];
    }

    // The message `as` posts to `channel`; the events of posting it are dropped.
    nlohmann::json post(const std::string& channel, const std::string& as,
                        const nlohmann::json& body) {
        Reply reply =
            call(http::verb::post, "/api/chat/channels/" + channel + "/messages", as, body);
        EXPECT_EQ(reply.status, 201) << reply.body;
        take_events();
        return reply.json["data"];
    }

    nlohmann::json say(const std::string& channel, const std::string& as, const std::string& text) {
        return post(channel, as, {{"body", text}});
    }

    // A token of the person, signed with the folder's secret, valid for `lifetime` from now
    // (already expired when negative).
    std::string token(const std::string& first_name,
                      std::chrono::seconds lifetime = std::chrono::hours(1),
                      const std::string& token_id = random_id("t_")) const {
        auto now = std::chrono::system_clock::now();
        return TokenSigner(m_secret).sign({id(first_name), token_id, now, now + lifetime});
    }

    // Recorded events since the last call.
    std::vector<SentEvent> take_events() { return std::exchange(m_events.sent, {}); }

    App& app() { return *m_app; }
    const std::filesystem::path& folder() const { return m_folder; }
    // The PostgreSQL URL the service runs on, or "" for SQLite in the folder.
    const std::string& database_url() const { return m_database.url(); }

  private:
    void add_person(const NewUser& person) {
        auto created = m_app->services().users.create(person);
        if (!created)
            throw std::runtime_error(created.error().text);
        m_people[person.full_name.substr(0, person.full_name.find(' '))] = created->id;
    }

    Reply send(const Request& request) {
        return server::testing::reply_of(server::testing::handle_as_connection(*m_app, request));
    }

    std::filesystem::path m_folder;
    server::testing::TestDatabase m_database;
    ServerOptions m_options;
    SystemClock m_clock;
    RecordingEvents m_events;
    std::unique_ptr<App> m_app;
    std::map<std::string, std::string> m_people;
    std::string m_secret;
};

} // namespace orvane::server::chat::testing_support
