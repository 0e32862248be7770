#pragma once

#include "gtk/gobject_ptr.h"
#include "gtk/tray_callbacks.h"

#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <vector>

namespace orvane::gtk {

// The XEmbed fallback for desktops without a StatusNotifierWatcher: a GtkStatusIcon with a
// GtkMenu on the right click.
class StatusIcon {
  public:
    StatusIcon(GdkPixbuf* icon, const std::string& tooltip, const TrayChecks& checks,
               TrayCallbacks callbacks);
    ~StatusIcon();

    StatusIcon(const StatusIcon&) = delete;
    StatusIcon& operator=(const StatusIcon&) = delete;

    void set_tooltip(const std::string& tooltip);
    void set_checked(std::string_view id, bool checked);
    void set_visible(bool visible);

    // Whether an XEmbed tray (a system tray selection owner) runs on the default screen.
    static bool host_present();

  private:
    struct MenuEntry {
        std::string id;
        GtkWidget* item;
        StatusIcon* owner;
    };

    void build_menu(const TrayChecks& checks);

    static gboolean on_button_release(GtkStatusIcon*, GdkEventButton* event, gpointer self);
    static void on_popup_menu(GtkStatusIcon*, guint button, guint time, gpointer self);
    static void on_item_activate(GtkMenuItem* item, gpointer entry);

    TrayCallbacks m_callbacks;
    GObjectPtr<GtkStatusIcon> m_icon;
    GObjectPtr<GtkWidget> m_menu;
    // Stable addresses: the signal handlers hold pointers to these.
    std::vector<std::unique_ptr<MenuEntry>> m_entries;
};

} // namespace orvane::gtk
