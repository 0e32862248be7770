#pragma once

#include "config/server_options.h"
#include "core/outcome.h"
#include "storage/sql/database.h"

#include <memory>

namespace orvane::server {

// The database the options name, opened and brought up to date: PostgreSQL for a
// postgresql:// URL, otherwise SQLite in the data folder.
Outcome<std::unique_ptr<sql::Database>> open_database(const ServerOptions& options);

} // namespace orvane::server
