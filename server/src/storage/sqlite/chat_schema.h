#pragma once

#include <span>

#include "storage/sqlite/migration_list.h"

namespace orvane::server::chat {

// The chat tables, area "chat", applied after the core area.
std::span<const sqlite::Migration> chat_migrations();

} // namespace orvane::server::chat
