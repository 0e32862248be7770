#pragma once

#include "core/tray/tray_menu.h"
#include "gtk/gobject_ptr.h"
#include "gtk/tray_callbacks.h"
#include "gtk/tray_status_icon.h"
#include "gtk/tray_status_notifier.h"
#include "platform/result.h"

#include <memory>
#include <string>

namespace orvane::gtk {

// The tray icon `main`. On a session bus it is a StatusNotifierItem, announced to a
// StatusNotifierWatcher whenever one runs; while none does, a GtkStatusIcon stands in.
// With no tray host at all the program goes on without an icon and says so once.
class Tray {
  public:
    // Builds the icon, the menu and the click rule; runs on the main thread.
    static Result<std::unique_ptr<Tray>> create(TrayActions& actions);
    ~Tray();

    Tray(const Tray&) = delete;
    Tray& operator=(const Tray&) = delete;

    void set_tooltip(const std::string& text);

  private:
    explicit Tray(TrayActions& actions);
    TrayCallbacks callbacks();
    void entry_activated(std::string_view id, bool checked);
    void set_checked(std::string_view id, bool checked);
    void watcher_appeared();
    void watcher_vanished();
    void use_status_icon();

    static void on_watcher_appeared(GDBusConnection*, const gchar*, const gchar*, gpointer self);
    static void on_watcher_vanished(GDBusConnection*, const gchar*, gpointer self);

    TrayActions& m_actions;
    std::string m_tooltip;
    TrayChecks m_checks;
    std::unique_ptr<StatusNotifierItem> m_item;
    std::unique_ptr<StatusIcon> m_status_icon;
    guint m_watch_id = 0;
    bool m_reported_no_host = false;
};

} // namespace orvane::gtk
