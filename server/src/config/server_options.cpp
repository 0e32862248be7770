/*
 * Builds one ServerOptions from three layers: the defaults in the struct, then the environment,
 * then the command line, so a flag wins over its variable. Both sources go through apply, which
 * knows options by flag name and checks their values; environment_names translates variables into
 * those names. The first bad value ends the parsing with a 400 refusal instead of options.
 * origins_replaced is carried from one apply call to the next and tells whether the list of
 * origins still has to be cleared.
 */
#include "config/server_options.h"

#include <charconv>
#include <cstring>
#include <map>
#include <string_view>

namespace orvane::server {

namespace {

// Accepts the text only when all of it is a number within low and high; otherwise `out` keeps its
// value. For a port, "8080x" fails because parsing stops at the x, "70000" because it overflows 16
// bits, and an empty text because it has no digits.
template <typename Number>
bool parse_number(std::string_view text, Number& out, Number low, Number high) {
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return false;
    out = value;
    return true;
}

// Only the scheme is checked here, not the host or port after it.
bool valid_mailer(std::string_view mailer) {
    return mailer == "log" || mailer.starts_with("smtp://") || mailer.starts_with("smtps://");
}

// Empty pieces are dropped, so "a,,b," gives a and b. Spaces around a piece are kept.
std::vector<std::string> split_commas(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end > start)
            parts.emplace_back(text.substr(start, end - start));
        // Past the last piece this becomes size + 1, which ends the loop.
        start = end + 1;
    }
    return parts;
}

// Applies one option by its flag name; false when the value is not acceptable.
bool apply(ServerOptions& options, std::string_view name, std::string_view value,
           bool& origins_replaced) {
    if (name == "host")
        options.host = value;
    else if (name == "port")
        return parse_number<std::uint16_t>(value, options.port, 0, 65535);
    else if (name == "data-dir")
        options.data_dir = std::string(value);
    else if (name == "database") {
        if (!value.starts_with("postgresql://") && !value.starts_with("postgres://"))
            return false;
        options.database = value;
    } else if (name == "seed") {
        if (value != "demo")
            return false;
        options.seed = value;
    } else if (name == "mailer") {
        if (!valid_mailer(value))
            return false;
        options.mailer = value;
    } else if (name == "mail-from")
        options.mail_from = value;
    else if (name == "allow-origin") {
        // The first origin clears the list and later ones append: after a and then b the list is
        // a, b, without the defaults.
        if (!origins_replaced)
            options.allowed_origins.clear();
        origins_replaced = true;
        options.allowed_origins.emplace_back(value);
    } else if (name == "public-url")
        options.public_url = value;
    else if (name == "connections-per-user")
        return parse_number<std::size_t>(value, options.connections_per_user, 1, 100000);
    else if (name == "connections-per-address")
        return parse_number<std::size_t>(value, options.connections_per_address, 1, 1'000'000);
    else if (name == "max-connections")
        return parse_number<std::size_t>(value, options.max_connections, 1, 10'000'000);
    else if (name == "threads")
        return parse_number<unsigned>(value, options.threads, 1, 64);
    else if (name == "invite-days")
        return parse_number<unsigned>(value, options.invite_days, 1, 365);
    else
        return false;
    // Reached by the text options; the numeric ones have returned above. An empty text has already
    // been assigned by now, but the caller answers with a refusal and the options go no further.
    return !value.empty();
}

// ORVANE_ALLOW_ORIGINS is absent because it holds a list, which parse_server_options splits
// itself. Each name on the right must be one that apply knows, or setting its variable would
// always be refused.
const std::map<std::string_view, std::string_view>& environment_names() {
    static const std::map<std::string_view, std::string_view> names = {
        {"ORVANE_HOST", "host"},
        {"ORVANE_PORT", "port"},
        {"ORVANE_DATA_DIR", "data-dir"},
        {"ORVANE_DATABASE", "database"},
        {"ORVANE_SEED", "seed"},
        {"ORVANE_MAILER", "mailer"},
        {"ORVANE_MAIL_FROM", "mail-from"},
        {"ORVANE_PUBLIC_URL", "public-url"},
        {"ORVANE_CONNECTIONS_PER_USER", "connections-per-user"},
        {"ORVANE_CONNECTIONS_PER_ADDRESS", "connections-per-address"},
        {"ORVANE_MAX_CONNECTIONS", "max-connections"},
        {"ORVANE_THREADS", "threads"},
        {"ORVANE_INVITE_DAYS", "invite-days"},
    };
    return names;
}

} // namespace

std::string server_usage() {
    return "usage: orvane-devserver [--host 127.0.0.1] [--port 3001] [--data-dir DIR]\n"
           "                        [--database postgresql://USER@HOST:PORT/NAME]\n"
           "                        [--seed demo] [--mailer log|smtp://host:port]\n"
           "                        [--mail-from ADDRESS] [--allow-origin ORIGIN]...\n"
           "                        [--public-url URL] [--connections-per-user N] [--threads N]\n"
           "                        [--connections-per-address 1000] [--max-connections N]\n"
           "                        [--invite-days 7]\n"
           "Each flag may also come from the environment as ORVANE_<FLAG> (ORVANE_DATA_DIR,\n"
           "ORVANE_ALLOW_ORIGINS as a comma-separated list, ...). --port 0 picks a free port.\n";
}

Outcome<ServerOptions> parse_server_options(int argc, const char* const argv[],
                                            const char* const envp[]) {
    ServerOptions options;
    bool origins_replaced = false;

    // envp may be null; otherwise a null pointer must end it.
    for (const char* const* entry = envp; entry && *entry; ++entry) {
        const std::string_view pair(*entry);
        const std::size_t equals = pair.find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view key = pair.substr(0, equals);
        const std::string_view value = pair.substr(equals + 1);
        // An empty list leaves the default origins in place, since split_commas then yields
        // nothing and apply is not called.
        if (key == "ORVANE_ALLOW_ORIGINS") {
            for (const std::string& origin : split_commas(value))
                apply(options, "allow-origin", origin, origins_replaced);
            continue;
        }
        // Variables not in the map are passed over, as the environment holds much that is not
        // ours, while an unknown flag is refused. A bad value here is refused even if a flag would
        // have overridden it.
        const auto found = environment_names().find(key);
        if (found != environment_names().end() &&
            !apply(options, found->second, value, origins_replaced))
            return refuse(400, "bad value for " + std::string(key) + ": " + std::string(value));
    }

    bool flag_origins = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view flag(argv[i]);
        if (!flag.starts_with("--"))
            return refuse(400, "unexpected argument: " + std::string(flag));
        flag.remove_prefix(2);
        std::string_view value;
        // Both `--port=80` and `--port 80` work. Only the first equals sign splits, so a database
        // URL may contain more of them.
        const std::size_t equals = flag.find('=');
        if (equals != std::string_view::npos) {
            value = flag.substr(equals + 1);
            flag = flag.substr(0, equals);
        } else if (i + 1 < argc) {
            value = argv[++i];
        } else {
            return refuse(400, "missing value for --" + std::string(flag));
        }
        // Origins on the command line replace those of the environment.
        if (flag == "allow-origin" && !flag_origins) {
            // Resetting origins_replaced makes the next apply clear the list once more, and
            // flag_origins keeps that to the first flag. With a, b from the environment and flags
            // c and d, the result is c, d.
            flag_origins = true;
            origins_replaced = false;
        }
        if (!apply(options, flag, value, origins_replaced))
            return refuse(400, "bad option --" + std::string(flag) + " " + std::string(value));
    }
    return options;
}

} // namespace orvane::server
