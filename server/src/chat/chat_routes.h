#pragma once

#include "chat/chat_context.h"
#include "http/authenticator.h"
#include "http/router.h"

namespace orvane::server::chat {

// Every route of the chat API under /api/chat. What `context` refers to and `auth` must
// outlive the router.
void add_chat_routes(Router& router, const Authenticator& auth, ChatContext context);

} // namespace orvane::server::chat
