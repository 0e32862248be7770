#pragma once

#include "app/services.h"
#include "core/outcome.h"
#include "http/router.h"

#include <cstddef>
#include <memory>

namespace orvane::server {

// The whole service without sockets: storage opened and migrated, the routes wired. The
// network layer and route tests both drive it through router() and body_limit().
class App {
  public:
    struct Parts;

    static Outcome<std::unique_ptr<App>> open(const ServerOptions& options, const Clock& clock,
                                              EventPublisher& events,
                                              std::unique_ptr<Mailer> mailer);
    ~App();

    const Router& router() const;
    Services& services();

    // The largest body the connection accepts for `route`, decided from the headers before
    // the body is read: uploads by the caller's role, everything else the JSON limit.
    std::size_t body_limit(const Route& route, const http::fields& headers) const;

    // Sets the address clients reach this server at, once the port is known.
    void set_public_url(std::string url);

  private:
    explicit App(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> m_parts;
};

} // namespace orvane::server
