#pragma once

#include "core/outcome.h"
#include "http/http_types.h"
#include "http/router.h"
#include "http/upload_form.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace orvane::server {

// Who a live connection is for, and until when its token holds.
struct LiveUser {
    std::string user_id;
    std::string token_id;
    std::chrono::system_clock::time_point expires_at;
};

// What the network layer asks of the service; it knows nothing else of it.
class RequestHandler {
  public:
    virtual ~RequestHandler() = default;

    // The route for a request target, to decide how to read the body before it arrives.
    virtual const Route* find(http::verb method, std::string_view target) const = 0;

    // The largest body accepted for `route`, decided from the headers alone.
    virtual std::size_t body_limit(const Route& route, const http::fields& headers) const = 0;

    // A reader for the form of an upload route, decided from the headers alone: where its
    // file goes while it arrives and how large it may be. Refused with 401 when the caller's
    // token does not hold, before anything of the body is read or written.
    virtual Outcome<std::unique_ptr<UploadFormReader>>
    open_upload(const Route& route, const http::fields& headers) const = 0;

    virtual Response handle(const Request& request, std::string_view peer) const = 0;
    // An upload route's request, its body already read into `upload`.
    virtual Response handle_upload(const Request& request, std::string_view peer,
                                   ReceivedUpload& upload) const = 0;

    // The user a live connection opened with `token` is for: refused with 401 for a token
    // that is unknown, revoked or expired, and 403 when chat is not open to its user.
    virtual Outcome<LiveUser> live_user(std::string_view token) const = 0;
};

} // namespace orvane::server
