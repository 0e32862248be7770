#pragma once

#include "core/clock.h"
#include "seed/demo_seed.h"
#include "storage/chat_store.h"

namespace orvane::server::chat {

// Demo conversations with a little history among the demo people who have chat. Does
// nothing when the demo company already has conversations.
Outcome<void> seed_demo_chat(ChatStore& store, const Clock& clock, const DemoPeople& demo);

} // namespace orvane::server::chat
