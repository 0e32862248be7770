#include "app/app.h"
#include "auth/mailer.h"
#include "core/log.h"
#include "net/descriptor_limit.h"
#include "net/server.h"
#include "net/shared_state.h"
#include "seed/demo_seed.h"
#include "storage/postgres/pg_event_relay.h"

#include <cstdio>
#include <cstring>
#include <curl/curl.h>
#include <exception>
#include <iostream>
#include <string>

using namespace orvane::server;

namespace {

int serve(int argc, char* argv[], char* envp[]) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0) {
            std::cout << server_usage();
            return 0;
        }
    auto options = parse_server_options(argc, argv, envp);
    if (!options) {
        std::cerr << "orvane-devserver: " << options.error().text << "\n" << server_usage();
        return 2;
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);

    SystemClock clock;
    SharedState hub(options->connections_per_user);
    // Processes that share a database reach each other's live connections through it.
    std::unique_ptr<postgres::PgEventRelay> relay;
    if (!options->database.empty()) {
        auto started = postgres::PgEventRelay::start(options->database, hub, hub,
                                                     [&hub] { hub.end_all_for_restart(); });
        if (!started) {
            log_line("cannot start: " + started.error().text);
            return 1;
        }
        relay = std::move(*started);
    }
    EventPublisher& events = relay ? static_cast<EventPublisher&>(*relay) : hub;
    LiveConnections& live = relay ? static_cast<LiveConnections&>(*relay) : hub;
    auto app =
        App::open(*options, clock, events, live,
                  make_mailer(options->mailer, options->mail_from, options->data_dir, clock));
    if (!app) {
        log_line("cannot start: " + app.error().text);
        return 1;
    }
    if (options->seed == "demo") {
        Services& services = (*app)->services();
        auto demo = seed_demo({services.companies, services.users, services.chat, services.scrum,
                               services.projects, services.clock});
        if (!demo) {
            log_line("cannot seed the demo data: " + demo.error().text);
            return 1;
        }
        std::cout << demo_instructions(*demo, *options);
    }

    const std::size_t descriptors = raise_descriptor_limit();
    ConnectionPolicy connections;
    connections.per_address = options->connections_per_address;
    connections.total =
        options->max_connections ? options->max_connections : connections_within(descriptors);
    Server server(**app, hub, CorsPolicy(options->allowed_origins), options->threads, connections);
    auto port = server.listen(options->host, options->port);
    if (!port) {
        log_line(port.error().text);
        return 1;
    }
    (*app)->set_public_url(options->public_url.empty() ? "http://localhost:" + std::to_string(*port)
                                                       : options->public_url);
    // Tests and scripts wait for this line.
    std::cout << "orvane-devserver listening on http://" << options->host << ":" << *port
              << std::endl;
    server.run();
    curl_global_cleanup();
    return 0;
}

} // namespace

int main(int argc, char* argv[], char* envp[]) {
    try {
        return serve(argc, argv, envp);
    } catch (const std::exception& error) {
        log_line(std::string("stopped by a fault: ") + error.what());
        return 1;
    }
}
