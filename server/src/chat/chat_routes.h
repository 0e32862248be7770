#pragma once

#include "app/services.h"
#include "chat/chat_store.h"
#include "http/router.h"

namespace orvane::server::chat {

// Every route of the chat API under /api/chat. `store` must outlive the router.
void add_chat_routes(Router& router, Services& services, ChatStore& store);

} // namespace orvane::server::chat
