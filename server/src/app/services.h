#pragma once

#include "company/removal_scheduler.h"
#include "config/server_options.h"
#include "core/clock.h"
#include "core/event_publisher.h"
#include "core/live_connections.h"
#include "http/authenticator.h"
#include "storage/analytics_store.h"
#include "storage/company_admin_store.h"
#include "storage/company_store.h"
#include "storage/file_store.h"
#include "storage/monitor_store.h"
#include "storage/session_store.h"
#include "storage/user_store.h"

#include <string>
#include <string_view>

namespace orvane::server {

class Mailer;

namespace chat {
class ChatStore;
}
namespace scrum {
class ScrumStore;
}
namespace projects {
class ProjectsStore;
}

// Everything the service is made of, owned by App; the route table hands each area the
// few parts it works with.
struct Services {
    const ServerOptions& options;
    const Clock& clock;
    UserStore& users;
    CompanyStore& companies;
    SessionStore& sessions;
    AnalyticsStore& analytics;
    FileStore& files;
    Authenticator& auth;
    EventPublisher& events;
    LiveConnections& live;
    Mailer& mailer;
    chat::ChatStore& chat;
    CompanyAdminStore& company_admin;
    company::RemovalScheduler& removals;
    scrum::ScrumStore& scrum;
    projects::ProjectsStore& projects;
    MonitorStore& monitor;
    // Where clients reach this server, without a trailing slash.
    std::string public_url;

    // The address a client loads a stored file from, or null JSON-wise when none.
    std::string file_url(std::string_view stored_name) const;
};

} // namespace orvane::server
