/*
 * Sets up the whole application on a temporary folder and test database, with recorders in place
 * of mail and, by default, live events. Requests are built as a client would send them and passed
 * straight to the application, then turned into a Reply. Sign-in follows the real code flow,
 * taking the code from the recorded mail. Setup failures throw, so a constructed fixture has its
 * company and three people.
 */
#include "support/service_fixture.h"

#include "core/random.h"
#include "http/replies.h"

#include <stdexcept>

namespace orvane::server::testing {

// The random suffix keeps tests that run at the same time out of each other's folders.
TempFolder::TempFolder()
    : m_path(std::filesystem::temp_directory_path() / ("orvane-test-" + random_id(""))) {
    std::filesystem::create_directories(m_path);
}

TempFolder::~TempFolder() {
    // The overload with an error code reports failure without throwing a filesystem error out of
    // the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

Outcome<void> RecordingMailer::send(const MailMessage& message) {
    std::scoped_lock lock(m_mutex);
    m_sent.push_back(message);
    return {};
}

std::vector<MailMessage> RecordingMailer::take() {
    std::scoped_lock lock(m_mutex);
    // Empties the record in the same locked step, so a mail is handed out once and none is lost
    // between copying and clearing.
    return std::exchange(m_sent, {});
}

void RecordingEvents::publish(const std::vector<std::string>& user_ids, std::string_view type,
                              const nlohmann::json& data) {
    // Stores copies, because the arguments are references and views that may not outlive the call.
    sent.push_back({user_ids, std::string(type), data});
}

void RecordingEvents::end_token(std::string_view token_id) {
    ended_tokens.emplace_back(token_id);
}

void RecordingEvents::end_user(std::string_view user_id) {
    ended_users.emplace_back(user_id);
}

// One recorder serves as both publisher and connection list.
ServiceFixture::ServiceFixture() : ServiceFixture(m_events, m_events) {}

ServiceFixture::ServiceFixture(EventPublisher& events, LiveConnections& live) {
    ServerOptions options;
    options.data_dir = m_folder.path();
    // Must run before the application opens, since the options are passed to it there.
    m_database.use_in(options);
    auto mailer = std::make_unique<RecordingMailer>();
    // Kept before ownership moves to the application, so the fixture can still read the recorded
    // mail. The pointer does not own the mailer.
    m_mailer = mailer.get();
    auto app = App::open(options, m_clock, events, live, std::move(mailer));
    if (!app)
        throw std::runtime_error(app.error().text);
    m_app = std::move(*app);
    m_app->set_public_url("http://files.test/");

    auto& services = m_app->services();
    auto company = services.companies.create("Test Company", {"TEAM_CHAT", "PROJECTS", "HR"});
    if (!company)
        throw std::runtime_error(company.error().text);
    for (const auto& [email, name, role] : {std::tuple{"priya@test", "Priya Shah", "USER"},
                                            std::tuple{"avery@test", "Avery Stone", "SUPER_ADMIN"},
                                            std::tuple{"theo@test", "Theo Grant", "OJT_TRAINEE"}}) {
        auto user = services.users.create(NewUser{company->id, email, name, role});
        if (!user)
            throw std::runtime_error(user.error().text);
        m_ids[email] = user->id;
    }
}

Response handle_as_connection(App& app, const Request& request) {
    const Route* route = app.find(request.method(), request.target());
    // Unknown routes also take the plain path, leaving the application to answer them.
    if (route == nullptr || route->body_kind != BodyKind::Upload)
        return app.handle(request, "");
    auto opened = app.open_upload(*route, request);
    if (!opened)
        return refusal_reply(opened.error());
    auto& reader = *opened;
    constexpr std::size_t k_piece = 4096;
    std::string_view body = request.body();
    // A body of 10000 bytes is fed as 4096, 4096 and 1808, because substr shortens the last piece.
    // An empty body feeds nothing and goes straight to finish().
    for (std::size_t at = 0; at < body.size(); at += k_piece) {
        reader->feed(body.substr(at, k_piece));
        // Checked after each piece, so an oversized body is refused before the rest is read.
        if (auto too_large = reader->too_large())
            return refusal_reply(*too_large);
    }
    ReceivedUpload upload = reader->finish();
    return app.handle_upload(request, "", upload);
}

Reply ServiceFixture::upload(const std::string& target, const std::string& token,
                             const std::string& file_name, const std::string& type,
                             const std::string& bytes) {
    Request request(http::verb::post, target, 11);
    request.set(http::field::authorization, "Bearer " + token);
    request.set(http::field::content_type, "multipart/form-data; boundary=FixtureBoundary");
    // The line break before the closing boundary belongs to the delimiter and not to the file.
    // `bytes` must not contain that delimiter itself, or the part would end early.
    request.body() =
        "--FixtureBoundary\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" +
        file_name + "\"\r\nContent-Type: " + type + "\r\n\r\n" + bytes +
        "\r\n--FixtureBoundary--\r\n";
    request.prepare_payload();
    return reply_of(handle_as_connection(*m_app, request));
}

Reply ServiceFixture::call(http::verb method, const std::string& target, const nlohmann::json& body,
                           const std::string& token, const std::string& peer) {
    Request request(method, target, 11);
    if (!token.empty())
        request.set(http::field::authorization, "Bearer " + token);
    if (!body.is_null()) {
        request.set(http::field::content_type, "application/json");
        // A JSON string is sent as its bare text, which lets a test send a malformed body: "{oops"
        // goes out as those five characters, while dump() would add quotes.
        request.body() = body.is_string() ? body.get<std::string>() : body.dump();
    }
    request.prepare_payload();
    // Goes directly to the router, with `peer` standing for the client's address; uploads use
    // handle_as_connection instead.
    return reply_of(m_app->router().handle(request, peer));
}

std::string ServiceFixture::last_code(const std::string& email) {
    // Taking the mails empties the mailer, so codes are remembered per address and a second call
    // gives the same one. Later mails overwrite earlier ones. Mail a test takes itself never
    // reaches this map.
    for (const MailMessage& mail : m_mailer->take())
        m_codes[mail.to] = mail.code;
    const auto found = m_codes.find(email);
    return found == m_codes.end() ? std::string() : found->second;
}

std::string ServiceFixture::sign_in(const std::string& email) {
    // This reply is not checked; a refusal here shows up as a failed verification below.
    call(http::verb::post, "/auth/otp/request", {{"email", email}});
    const Reply verified =
        call(http::verb::post, "/auth/otp/verify", {{"email", email}, {"otp", last_code(email)}});
    if (verified.status != 200)
        throw std::runtime_error("sign-in failed: " + verified.body);
    return verified.json.at("token").get<std::string>();
}

} // namespace orvane::server::testing
