#pragma once

#include "app/app.h"
#include "core/clock.h"
#include "net/shared_state.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace orvane::server::fuzzing {

// The whole service without sockets, made once per fuzzing process: a throw-away data folder
// holding the demo company, whose people get fresh tokens signed with the service's own
// secret. Live events go to the hub, where nobody listens unless a target connects.
class DemoService {
  public:
    static DemoService& instance();

    App& app() { return *m_app; }
    SharedState& hub() { return m_hub; }

    // A token of the demo person `email`, issued now: a sign-out by one input leaves the
    // next one signed in.
    std::string token_for(std::string_view email) const;
    // The id of the demo person `email`.
    const std::string& id_of(std::string_view email) const;
    // A token of arbitrary header and payload text that carries the service's signature.
    std::string signed_token(std::string_view header, std::string_view payload) const;

  private:
    DemoService();

    std::filesystem::path m_folder;
    SystemClock m_clock;
    SharedState m_hub{16};
    std::unique_ptr<App> m_app;
    std::string m_secret;
    std::map<std::string, std::string, std::less<>> m_ids;
};

// A JSON Web Token of `header` and `payload` as they are, signed with `secret` as the service
// signs its own: what only a holder of the secret could make.
std::string sign_token_text(std::string_view secret, std::string_view header,
                            std::string_view payload);

} // namespace orvane::server::fuzzing
