#pragma once

#include "core/outcome.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace orvane::server {

// How the server was asked to run, from flags and, where a flag is absent, the environment.
struct ServerOptions {
    std::string host = "127.0.0.1";
    std::uint16_t port = 3001; // 0 picks a free port
    std::filesystem::path data_dir = "data";
    // Empty: SQLite in the data folder. Otherwise a postgresql:// URL of a database shared by
    // every service process.
    std::string database;
    // `demo` or empty.
    std::string seed;
    // `log`, or an smtp:// or smtps:// URL.
    std::string mailer = "log";
    std::string mail_from = "Orvane Chat <no-reply@orvane.localhost>";
    // The desktop scheme and both loopback spellings of the development pages.
    std::vector<std::string> allowed_origins = {"app://localhost", "http://localhost:5185",
                                                "http://127.0.0.1:5185"};
    // Where clients reach this server; stored file addresses start with it. Empty means
    // http://localhost:<bound port>.
    std::string public_url;
    std::size_t connections_per_user = 16;
    // Connections held at once from one address, and in all; 0 in all means as many as the
    // descriptors allow.
    std::size_t connections_per_address = 1000;
    std::size_t max_connections = 0;
    unsigned threads = 2;
    // How long an invitation to a company stays valid.
    unsigned invite_days = 7;
};

// Reads `--host`, `--port`, `--data-dir`, `--database`, `--seed`, `--mailer`, `--mail-from`,
// `--allow-origin` (repeatable; the first replaces the defaults), `--public-url`,
// `--connections-per-user`, `--connections-per-address`, `--max-connections`, `--threads`,
// `--invite-days`; each also as ORVANE_<NAME> in the
// environment (ORVANE_ALLOW_ORIGINS comma-separated). Refuses unknown flags and bad values.
Outcome<ServerOptions> parse_server_options(int argc, const char* const argv[],
                                            const char* const envp[]);

// The usage text for --help and for a refusal.
std::string server_usage();

} // namespace orvane::server
