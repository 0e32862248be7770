#pragma once

#include "gtk/gobject_ptr.h"
#include "platform/platform.h"

#include <libnotify/notify.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvane::gtk {

// What the person did with a notification: `action` is empty for a click on the notification
// itself, else the page's id of the action; `reply` is the text of a reply action.
struct NotificationActivation {
    std::string action;
    std::optional<std::string> reply;
};

// Desktop notifications through the freedesktop notification service on the session bus.
// Each carries the program's name, icon and desktop entry, so notification centres group
// them; a click on one, or one of its actions, calls `on_activated`. Actions are offered
// where the service has them, a reply only where it takes replies. Without a bus or a service
// nothing is shown and the permission reads denied. Notifications are sent without waiting for the
// service, so the main loop never stalls while the service draws one. Main thread only.
class DesktopNotifications {
  public:
    using Activated = std::function<void(std::uint32_t id, const NotificationActivation&)>;
    explicit DesktopNotifications(Activated on_activated);
    ~DesktopNotifications();
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    // Asked each time: a notification service may start or stop while the program runs.
    NotificationPermission permission();
    // `shown` gets the service's id for the notification, or its refusal.
    void show(const NotificationContent& content, NotificationShown shown);
    void close(std::uint32_t id);

  private:
    struct PendingShow;
    // What the service in use offers, as its GetCapabilities answered.
    struct Capabilities {
        bool reads_markup = false;
        bool actions = false;
        bool inline_reply = false;
    };
    // The page's ids of the actions one notification offers, by the keys the service gets.
    using OfferedActions = std::map<std::string, std::string, std::less<>>;

    static std::optional<Capabilities> service_capabilities(GDBusConnection* bus);

    bool initialised();
    // The session bus, following the service's signals from the first use on.
    GDBusConnection* bus();
    // The body as the service should get it: escaped where the service reads markup.
    std::string body_text(const std::string& body) const;
    // The Notify call's arguments; `offered` gets the actions it offers.
    GVariant* notify_arguments(const NotificationContent& content, OfferedActions& offered) const;
    void answered(GVariant* reply, const GError* error, PendingShow& pending);
    void activated(std::uint32_t id, std::string_view key, std::optional<std::string> reply);

    static void on_answer(GObject* bus, GAsyncResult* result, gpointer pending);
    static void on_service_changed(GDBusConnection* bus, const char* sender, const char* path,
                                   const char* interface, const char* signal, GVariant* parameters,
                                   gpointer self);
    static void on_signal(GDBusConnection* bus, const char* sender, const char* path,
                          const char* interface, const char* signal, GVariant* parameters,
                          gpointer self);

    Activated m_on_activated;
    GObjectPtr<GDBusConnection> m_bus;
    std::vector<guint> m_subscriptions;
    // Ends the answers still awaited when the program tears this down.
    GObjectPtr<GCancellable> m_cancellable;
    // The notifications still open, by the service's ids: only these are acted on.
    std::map<std::uint32_t, OfferedActions> m_open;
    // Nothing until a service has answered.
    std::optional<Capabilities> m_capabilities;
};

} // namespace orvane::gtk
