#pragma once

// Moves bytes between WebKit's custom-scheme requests and the portable request and response
// records; no decisions are made here.

#include "core/channel/ipc_protocol.h"
#include "core/channel/scheme_response.h"

#include <webkit2/webkit2.h>

namespace orvane::gtk {

// Method, URI, headers and body of a request. Fails when the body cannot be read or exceeds
// the channel's limit.
Result<IpcRequest> read_scheme_request(WebKitURISchemeRequest* request);

void finish_scheme_request(WebKitURISchemeRequest* request, const SchemeResponse& response);

} // namespace orvane::gtk
