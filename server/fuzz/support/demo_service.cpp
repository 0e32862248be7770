/*
 * Opens the app over a randomly named temporary folder, seeds the demo people, and signs tokens
 * for them. The constructor keeps each person's id by email and the signing secret; token_for and
 * id_of then only read these. A setup step that fails aborts the process, so no target runs
 * against a half-built service.
 */
#include "support/demo_service.h"

#include "auth/mailer.h"
#include "auth/secret_file.h"
#include "auth/token_signer.h"
#include "core/base64url.h"
#include "core/hmac.h"
#include "core/random.h"
#include "seed/demo_seed.h"

#include <chrono>
#include <cstdlib>

namespace orvane::server::fuzzing {

namespace {

class DiscardingMailer final : public Mailer {
  public:
    // Reports success, so a caller sees its mail as sent.
    Outcome<void> send(const MailMessage&) override { return {}; }
};

template <typename Value> Value or_abort(Outcome<Value> outcome) {
    if (!outcome)
        std::abort();
    return std::move(*outcome);
}

} // namespace

DemoService& DemoService::instance() {
    static DemoService service;
    return service;
}

DemoService::DemoService()
    : m_folder(std::filesystem::temp_directory_path() / ("orvane-fuzz-" + random_id(""))) {
    ServerOptions options;
    options.data_dir = m_folder;
    m_app =
        or_abort(App::open(options, m_clock, m_hub, m_hub, std::make_unique<DiscardingMailer>()));
    Services& services = m_app->services();
    const DemoPeople demo = or_abort(seed_demo({services.companies, services.users, services.chat,
                                                services.scrum, services.projects, m_clock}));
    for (const UserRow& person : demo.people)
        m_ids.emplace(person.email, person.id);
    m_secret = or_abort(load_or_create_secret(m_folder / "token-secret"));
    std::atexit([] { std::filesystem::remove_all(instance().m_folder); });
}

std::string DemoService::token_for(std::string_view email) const {
    // Read once, so the expiry is exactly one hour after the issue time.
    const auto now = m_clock.now();
    return TokenSigner(m_secret).sign(
        TokenClaims{id_of(email), random_id("t_"), now, now + std::chrono::hours(1)});
}

// The reference points into m_ids, which does not change after construction. An unknown email
// aborts.
const std::string& DemoService::id_of(std::string_view email) const {
    const auto found = m_ids.find(email);
    if (found == m_ids.end())
        std::abort();
    return found->second;
}

std::string DemoService::signed_token(std::string_view header, std::string_view payload) const {
    return sign_token_text(m_secret, header, payload);
}

std::string sign_token_text(std::string_view secret, std::string_view header,
                            std::string_view payload) {
    // Neither text is parsed, so malformed JSON gets signed too. The HMAC covers the encoded text
    // with its dot; an empty payload gives `header..signature`.
    const std::string signing_input = base64url_encode(header) + "." + base64url_encode(payload);
    return signing_input + "." + base64url_encode(hmac_sha256(secret, signing_input));
}

} // namespace orvane::server::fuzzing
