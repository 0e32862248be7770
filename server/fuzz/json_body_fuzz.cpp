// Feeds arbitrary bytes as the JSON body of the routes that read one. The first byte picks
// the route. Every reply must be well-formed JSON with a status below 500.
#include "app/app.h"
#include "auth/mailer.h"
#include "core/random.h"
#include "net/shared_state.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

using namespace orvane::server;

namespace {

// Delivers nothing and keeps the latest code, which the harness needs to sign in.
class DiscardingMailer final : public Mailer {
  public:
    Outcome<void> send(const MailMessage& message) override {
        last_code = message.code;
        return {};
    }
    std::string last_code;
};

// One app with one signed-in user, built on the first input and shared by the later ones, so what
// an input stores is still there for the next.
struct Harness {
    Harness() {
        folder = std::filesystem::temp_directory_path() / ("orvane-fuzz-" + random_id(""));
        ServerOptions options;
        options.data_dir = folder;
        auto owned_mailer = std::make_unique<DiscardingMailer>();
        // Taken before the move below, which hands the mailer over to the app.
        mailer = owned_mailer.get();
        auto opened = App::open(options, clock, hub, hub, std::move(owned_mailer));
        if (!opened)
            std::abort();
        app = std::move(*opened);
        auto& services = app->services();
        auto company = services.companies.create("Fuzz", {"TEAM_CHAT"});
        // The user must exist under the same address the sign-in below uses.
        if (!company || !services.users.create({company->id, "fuzz@test", "Fuzz", "USER"}))
            std::abort();
        Request request_code(http::verb::post, "/auth/otp/request", 11);
        request_code.set(http::field::content_type, "application/json");
        request_code.body() = R"({"email":"fuzz@test"})";
        // Must come before the verify request is built, because handling it is what fills
        // last_code.
        app->router().handle(request_code, "192.0.2.1");
        Request verify(http::verb::post, "/auth/otp/verify", 11);
        verify.set(http::field::content_type, "application/json");
        verify.body() = nlohmann::json{{"email", "fuzz@test"}, {"otp", mailer->last_code}}.dump();
        // A reply without a token makes the conversion to a string throw, so a failed sign-in
        // stops the run at once.
        token =
            nlohmann::json::parse(app->router().handle(verify, "192.0.2.1").body().text())["token"];
        std::atexit([] { std::filesystem::remove_all(instance().folder); });
    }

    static Harness& instance() {
        static Harness harness;
        return harness;
    }

    std::filesystem::path folder;
    SystemClock clock;
    // Nobody is connected: events go nowhere.
    SharedState hub{1};
    DiscardingMailer* mailer = nullptr;
    // Declared after the clock and the hub it was opened with, so it is destroyed before them.
    std::unique_ptr<App> app;
    std::string token;
    std::uint64_t inputs = 0;
};

struct Target {
    http::verb method;
    const char* path;
};

// The first input byte selects by position, so reordering these changes which route a saved input
// reaches.
constexpr Target k_targets[] = {
    {http::verb::post, "/auth/otp/request"},         {http::verb::post, "/auth/otp/verify"},
    {http::verb::post, "/api/analytics/log"},        {http::verb::put, "/auth/me/chat-sound"},
    {http::verb::post, "/auth/me/tours/x/complete"},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    Harness& harness = Harness::instance();
    // With five routes, a first byte of 7 picks index 2, "/api/analytics/log".
    const Target& target = k_targets[data[0] % std::size(k_targets)];
    Request request(target.method, target.path, 11);
    request.set(http::field::authorization, "Bearer " + harness.token);
    request.set(http::field::content_type, "application/json");
    request.body().assign(reinterpret_cast<const char*>(data + 1), size - 1);
    // Sets the Content-Length from the body, so it has to follow the assignment.
    request.prepare_payload();
    // A new client address per input keeps the rate limits out of the way.
    const std::string peer = "fuzz-" + std::to_string(harness.inputs++);
    const Response response = harness.app->router().handle(request, peer);
    // accept checks the syntax without throwing; an empty body is not JSON and fails here too.
    if (response.result_int() >= 500 || !nlohmann::json::accept(response.body().text()))
        std::abort();
    return 0;
}
