/*
 * Builds the service from its options and answers the network layer's questions about it.
 * App::open prepares the data folder, opens the database, secret and file folders, gathers them in
 * one Parts object, fills the router and starts the removals and the session purge; the first step
 * that fails ends the opening with its error. From then on App mostly forwards: finding and
 * handling go to the router, while live_user and the upload methods first resolve the caller
 * through the shared authenticator.
 */
#include "app/app.h"

#include "app/database_choice.h"
#include "app/route_table.h"
#include "auth/mailer.h"
#include "auth/secret_file.h"
#include "auth/session_purge.h"
#include "auth/sign_in.h"
#include "auth/token_authenticator.h"
#include "auth/token_signer.h"
#include "chat/access.h"
#include "core/roles.h"
#include "http/limits.h"
#include "storage/sql/sql_analytics_store.h"
#include "storage/sql/sql_chat_store.h"
#include "storage/sql/sql_company_admin_store.h"
#include "storage/sql/sql_company_store.h"
#include "storage/sql/sql_monitor_store.h"
#include "storage/sql/sql_projects_store.h"
#include "storage/sql/sql_scrum_store.h"
#include "storage/sql/sql_session_store.h"
#include "storage/sql/sql_user_store.h"
#include "storage/uploads_folder.h"

namespace orvane::server {

namespace {

// The largest file a user of `role` may upload.
std::size_t upload_bytes_for(std::string_view role) {
    // An unknown or empty role falls to the ordinary limit; only the exact super-admin name gets
    // the larger one.
    return role == k_super_admin ? limits::k_super_admin_upload_bytes : limits::k_upload_bytes;
}

} // namespace

// Members are built in the order they are declared and destroyed in reverse, whatever the
// initialiser list says, so each stands below what it refers to: the stores after database, auth
// after signer, sign_in after mailer, services after nearly everything. Moving one up would hand
// out a reference to something not yet built.
struct App::Parts {
    Parts(const ServerOptions& options_in, const Clock& clock, EventPublisher& events,
          LiveConnections& live, std::unique_ptr<Mailer> mailer_in,
          std::unique_ptr<sql::Database> database_in, FileStore files_in, UploadsFolder uploads_in,
          const std::string& secret)
        : options(options_in), database(std::move(database_in)), users(*database, clock),
          companies(*database, clock), sessions(*database), analytics(*database), chat(*database),
          company_admin(*database), scrum(*database), projects(*database), monitor(*database),
          files(std::move(files_in)), uploads(std::move(uploads_in)), mailer(std::move(mailer_in)),
          signer(secret), auth(signer, users, clock),
          sign_in(users, sessions, company_admin, live, *mailer, signer, secret, clock),
          session_purge(sessions, clock),
          removals(company_admin, live, events, clock), services{options,       clock,    users,
                                                                 companies,     sessions, analytics,
                                                                 files,         auth,     events,
                                                                 live,          *mailer,  chat,
                                                                 company_admin, removals, scrum,
                                                                 projects,      monitor,  ""} {}

    // A copy, and the one services refers to, so the caller's options need not outlive the App.
    ServerOptions options;
    std::unique_ptr<sql::Database> database;
    sql::SqlUserStore users;
    sql::SqlCompanyStore companies;
    sql::SqlSessionStore sessions;
    sql::SqlAnalyticsStore analytics;
    chat::SqlChatStore chat;
    sql::SqlCompanyAdminStore company_admin;
    sql::SqlScrumStore scrum;
    sql::SqlProjectsStore projects;
    sql::SqlMonitorStore monitor;
    FileStore files;
    // Uploads arriving, each in a temporary file until stored; beside the stored files, so
    // storing one is a rename.
    UploadsFolder uploads;
    std::unique_ptr<Mailer> mailer;
    TokenSigner signer;
    TokenAuthenticator auth;
    SignIn sign_in;
    // Its destructor joins the purge thread, so it must stay below sessions and database, which
    // that thread uses until it ends.
    SessionPurge session_purge;
    company::RemovalScheduler removals;
    Services services;
    // Last, so its handlers go before the members they refer to.
    Router router;
};

// The clock, events and live connections are kept by reference and must outlive the App; the
// mailer is taken over.
Outcome<std::unique_ptr<App>> App::open(const ServerOptions& options, const Clock& clock,
                                        EventPublisher& events, LiveConnections& live,
                                        std::unique_ptr<Mailer> mailer) {
    // With an error_code a failure is returned rather than thrown, and a folder that already
    // exists is no error. The steps below create their files inside it, so it comes first.
    std::error_code error;
    std::filesystem::create_directories(options.data_dir, error);
    if (error)
        return refuse(500, "cannot create the data folder " + options.data_dir.string() + ": " +
                               error.message());
    ORVANE_TRY(database, open_database(options));
    // Parts gives this secret both to the token signer and to SignIn as the key of its code
    // hashes, so replacing the file also makes every pending code useless.
    ORVANE_TRY(secret, load_or_create_secret(options.data_dir / "token-secret"));
    ORVANE_TRY(files, FileStore::open(options.data_dir / "files"));
    ORVANE_TRY(uploads, UploadsFolder::claim(options.data_dir / "uploads"));

    auto parts = std::make_unique<Parts>(options, clock, events, live, std::move(mailer),
                                         std::move(*database), std::move(*files),
                                         std::move(*uploads), *secret);
    add_all_routes(parts->router, parts->services, parts->sign_in);
    // Removals that fell due while the service was down happen before it answers anyone.
    if (auto started = parts->removals.start(); !started)
        return started.error();
    // The first purge runs inside this call and its failure keeps the service from opening; later
    // failures are only logged by the purge thread.
    if (auto started = parts->session_purge.start(); !started)
        return started.error();
    // The constructor is private, which make_unique cannot reach.
    std::unique_ptr<App> app(new App(std::move(parts)));
    return app;
}

App::App(std::unique_ptr<Parts> parts) : m_parts(std::move(parts)) {}

// Defined here because deleting Parts needs its full type, which the header only declares.
App::~App() = default;

const Router& App::router() const {
    return m_parts->router;
}

Services& App::services() {
    return m_parts->services;
}

const Route* App::find(http::verb method, std::string_view target) const {
    return m_parts->router.find(method, target);
}

Response App::handle(const Request& request, std::string_view peer) const {
    return m_parts->router.handle(request, peer);
}

Response App::handle_upload(const Request& request, std::string_view peer,
                            ReceivedUpload& upload) const {
    return m_parts->router.handle(request, peer, &upload);
}

Outcome<std::unique_ptr<UploadFormReader>> App::open_upload(const Route&,
                                                            const http::fields& headers) const {
    // Every upload route is for signed-in users: a stranger's body is never spooled.
    ORVANE_TRY(user, m_parts->auth.current_user(headers));
    // The reader holds the file itself to the limit of the role; body_limit allows a little more
    // for the form around it.
    return std::make_unique<UploadFormReader>(
        headers[http::field::content_type], m_parts->uploads.path(), upload_bytes_for(user->role));
}

// The token is checked first, then the right to use chat, and the error of the failed check is
// passed on. The token id goes along because sign_out ends live connections by that id.
Outcome<LiveUser> App::live_user(std::string_view token) const {
    ORVANE_TRY(user, m_parts->auth.user_for_token(token));
    if (auto allowed = chat::require_chat(m_parts->chat, user->id); !allowed)
        return allowed.error();
    return LiveUser{user->id, user->token_id, user->token_expires_at};
}

// This only chooses a size, so a caller without a valid session gets the ordinary limit instead of
// an error; open_upload is where they are refused.
std::size_t App::upload_file_limit(const http::fields& headers) const {
    auto user = m_parts->auth.current_user(headers);
    return user ? upload_bytes_for(user->role) : limits::k_upload_bytes;
}

std::size_t App::body_limit(const Route& route, const http::fields& headers) const {
    if (route.body_kind != BodyKind::Upload)
        return limits::k_json_body_bytes;
    // The form text around the file counts towards the body, so without this allowance a file of
    // exactly the permitted size would not fit.
    return upload_file_limit(headers) + limits::k_upload_form_framing_bytes;
}

// Removes every trailing slash, so "host//" becomes "host". Nothing locks the field, so set it
// before requests that may read it run on other threads.
void App::set_public_url(std::string url) {
    while (!url.empty() && url.back() == '/')
        url.pop_back();
    m_parts->services.public_url = std::move(url);
}

} // namespace orvane::server
