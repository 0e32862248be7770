#pragma once

#include "gtk/gobject_ptr.h"
#include "platform/platform.h"

#include <libnotify/notify.h>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace orvane::gtk {

// Desktop notifications through the freedesktop notification service on the session bus.
// Each carries the program's name, icon and desktop entry, so notification centres group
// them; a click on one calls `on_click`. Without a bus or a service nothing is shown and the
// permission reads denied. Main thread only.
class DesktopNotifications {
  public:
    explicit DesktopNotifications(std::function<void()> on_click);
    ~DesktopNotifications();
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    // Asked each time: a notification service may start or stop while the program runs.
    NotificationPermission permission();
    Result<std::uint32_t> show(const NotificationContent& content);
    void close(std::uint32_t id);

  private:
    bool initialised();
    // The body as the service should get it: escaped where the service reads markup.
    std::string body_text(const std::string& body);
    void forget(std::uint32_t id);

    static void on_default_action(NotifyNotification* notification, char* action, gpointer self);
    static void on_closed(NotifyNotification* notification, gpointer self);

    std::function<void()> m_on_click;
    // Kept until the service closes them: a click reaches only a notification still held.
    std::map<std::uint32_t, GObjectPtr<NotifyNotification>> m_shown;
    std::uint32_t m_next_id = 1;
    std::optional<bool> m_reads_markup;
};

} // namespace orvane::gtk
