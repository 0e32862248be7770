#pragma once

#include "gtk/gobject_ptr.h"
#include "platform/platform.h"

#include <libnotify/notify.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orvane::gtk {

// Desktop notifications through the freedesktop notification service on the session bus.
// Each carries the program's name, icon and desktop entry, so notification centres group
// them; a click on one calls `on_click`. Without a bus or a service nothing is shown and the
// permission reads denied. Notifications are sent without waiting for the service, so the
// main loop never stalls while the service draws one. Main thread only.
class DesktopNotifications {
  public:
    explicit DesktopNotifications(std::function<void(std::uint32_t id)> on_click);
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

    bool initialised();
    // The session bus, following the service's signals from the first use on.
    GDBusConnection* bus();
    // The body as the service should get it: escaped where the service reads markup.
    std::string body_text(const std::string& body) const;
    void answered(GVariant* reply, const GError* error, const NotificationShown& shown);

    static void on_answer(GObject* bus, GAsyncResult* result, gpointer pending);
    static void on_signal(GDBusConnection* bus, const char* sender, const char* path,
                          const char* interface, const char* signal, GVariant* parameters,
                          gpointer self);

    std::function<void(std::uint32_t id)> m_on_click;
    GObjectPtr<GDBusConnection> m_bus;
    std::vector<guint> m_subscriptions;
    // Ends the answers still awaited when the program tears this down.
    GObjectPtr<GCancellable> m_cancellable;
    // The service's ids of the notifications still open: only these open the panel.
    std::set<std::uint32_t> m_open;
    // Whether the service in use reads markup; nothing until a service has answered.
    std::optional<bool> m_reads_markup;
};

} // namespace orvane::gtk
