#pragma once

#include "app/services.h"
#include "core/outcome.h"
#include "http/router.h"
#include "net/request_handler.h"

#include <cstddef>
#include <memory>

namespace orvane::server {

// The whole service without sockets: storage opened and migrated, the routes wired. The
// network layer and route tests both drive it as a RequestHandler.
class App final : public RequestHandler {
  public:
    struct Parts;

    static Outcome<std::unique_ptr<App>> open(const ServerOptions& options, const Clock& clock,
                                              EventPublisher& events, LiveConnections& live,
                                              std::unique_ptr<Mailer> mailer);
    ~App() override;

    const Router& router() const;
    Services& services();

    const Route* find(http::verb method, std::string_view target) const override;
    // Uploads by the caller's role, everything else the JSON limit.
    std::size_t body_limit(const Route& route, const http::fields& headers) const override;
    Outcome<std::unique_ptr<UploadFormReader>>
    open_upload(const Route& route, const http::fields& headers) const override;
    Response handle(const Request& request, std::string_view peer) const override;
    Response handle_upload(const Request& request, std::string_view peer,
                           ReceivedUpload& upload) const override;
    Outcome<LiveUser> live_user(std::string_view token) const override;

    // Sets the address clients reach this server at, once the port is known.
    void set_public_url(std::string url);

  private:
    explicit App(std::unique_ptr<Parts> parts);
    // The largest file the caller may upload, by role.
    std::size_t upload_file_limit(const http::fields& headers) const;
    std::unique_ptr<Parts> m_parts;
};

} // namespace orvane::server
