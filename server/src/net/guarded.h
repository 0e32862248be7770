#pragma once

#include "core/log.h"
#include "core/outcome.h"
#include "http/http_types.h"
#include "http/replies.h"

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

namespace orvane::server {

// Runs one call into the service for a request. An exception it throws is a fault of ours,
// not the client's: it is logged once, the client hears a 500 (a Response closing the
// connection, or the internal failure as an Outcome), and the service goes on serving
// everyone else. `what` names the request for the log, never with its query or headers.
template <typename Call> auto guarded(std::string_view what, Call call) -> decltype(call()) {
    using Result = decltype(call());
    std::string cause;
    try {
        return call();
    } catch (const std::exception& error) {
        cause = error.what();
    } catch (...) {
        cause = "an exception of unknown type";
    }
    log_line(std::string(what) + " failed: " + cause);
    if constexpr (std::is_same_v<Result, Response>) {
        Response response = refusal_reply(internal_failure());
        response.keep_alive(false);
        return response;
    } else {
        return Result(internal_failure());
    }
}

} // namespace orvane::server
