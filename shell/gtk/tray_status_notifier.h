/*
 * Gives the tray item an interface that can be used only through create(), since the private
 * constructor leaves the menu and the bus objects still to be set up. Copying is ruled out because
 * D-Bus and menu callbacks hold the object's address. The private static functions are those
 * callbacks, and each gets the object back from its last argument.
 */
#pragma once

#include "gtk/gobject_ptr.h"
#include "gtk/tray_callbacks.h"
#include "platform/result.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <gio/gio.h>
#include <libdbusmenu-glib/server.h>

#include <memory>
#include <string>
#include <vector>

namespace orvane::gtk {

// Our tray item as a StatusNotifierItem on the session bus, with its menu exported by
// libdbusmenu. Hosts call Activate for a left click and the menu's Event for an entry.
class StatusNotifierItem {
  public:
    // Returns an error if the object cannot be exported; a bus name that is never granted is not
    // reported here.
    static Result<std::unique_ptr<StatusNotifierItem>> create(GDBusConnection* connection,
                                                              std::string tooltip,
                                                              const TrayChecks& checks,
                                                              TrayCallbacks callbacks);
    ~StatusNotifierItem();

    StatusNotifierItem(const StatusNotifierItem&) = delete;
    StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

    // Announces the item to a StatusNotifierWatcher once the bus name is ours.
    void register_with_watcher();
    void set_tooltip(std::string tooltip);
    void set_checked(std::string_view id, bool checked);

    // Fixed in the constructor, so it can be read before the bus has granted the name.
    const std::string& bus_name() const { return m_bus_name; }

  private:
    // Ties the id used by set_checked() and the callbacks to the menu item that libdbusmenu
    // reports.
    struct MenuEntry {
        std::string id;
        GObjectPtr<DbusmenuMenuitem> item;
    };

    StatusNotifierItem(GDBusConnection* connection, std::string tooltip, TrayCallbacks callbacks);
    Result<void> export_item();
    void build_menu(const TrayChecks& checks);
    void send_registration();

    static void on_method_call(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                               const gchar* method, GVariant* parameters,
                               GDBusMethodInvocation* invocation, gpointer self);
    static GVariant* on_get_property(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                     const gchar* property, GError**, gpointer self);
    static void on_name_acquired(GDBusConnection*, const gchar*, gpointer self);
    static void on_item_activated(DbusmenuMenuitem* item, guint timestamp, gpointer self);

    GObjectPtr<GDBusConnection> m_connection;
    std::string m_tooltip;
    TrayCallbacks m_callbacks;
    std::string m_bus_name;
    // For both ids 0 means nothing to release, as GLib does not hand it out for a success.
    guint m_registration_id = 0;
    guint m_name_owner_id = 0;
    // Both flags must be true before send_registration() sends, and neither is set back.
    bool m_name_acquired = false;
    bool m_watcher_present = false;
    GObjectPtr<DbusmenuServer> m_menu_server;
    GObjectPtr<DbusmenuMenuitem> m_menu_root;
    std::vector<MenuEntry> m_entries;
};

} // namespace orvane::gtk
