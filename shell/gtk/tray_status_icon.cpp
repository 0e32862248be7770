/*
 * Puts the tray entries behind a GtkStatusIcon and turns its signals into TrayCallbacks calls. The
 * constructor builds the menu from k_tray_entries and connects the handlers; from then on GTK
 * drives everything through the static functions, which find their object in the user data
 * pointer. The icon handlers get the StatusIcon itself, the menu items a MenuEntry that points
 * back to it, so both must outlive the connections.
 */
#include "gtk/tray_status_icon.h"

#include <gdk/gdkx.h>

#include <string>

// GtkStatusIcon is deprecated in GTK 3 but is the only XEmbed tray icon it offers.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace orvane::gtk {

namespace {

// Any button besides the primary and middle one counts as Right, so button 3 and a side button
// such as 8 give the same result.
MouseButton mouse_button(guint button) {
    switch (button) {
    case GDK_BUTTON_PRIMARY:
        return MouseButton::Left;
    case GDK_BUTTON_MIDDLE:
        return MouseButton::Middle;
    default:
        return MouseButton::Right;
    }
}

} // namespace

StatusIcon::StatusIcon(GdkPixbuf* icon, const std::string& tooltip, const TrayChecks& checks,
                       TrayCallbacks callbacks)
    : m_callbacks(std::move(callbacks)), m_icon(gtk_status_icon_new_from_pixbuf(icon)) {
    gtk_status_icon_set_title(m_icon.get(), "Orvane Chat");
    gtk_status_icon_set_tooltip_text(m_icon.get(), tooltip.c_str());
    build_menu(checks);
    g_signal_connect(m_icon.get(), "button-release-event",
                     G_CALLBACK(&StatusIcon::on_button_release), this);
    g_signal_connect(m_icon.get(), "popup-menu", G_CALLBACK(&StatusIcon::on_popup_menu), this);
}

StatusIcon::~StatusIcon() {
    // The icon's handlers hold a raw `this`, so they go first. Destroying the menu here ends the
    // item handlers while the MenuEntry objects they point to still exist; m_entries is freed only
    // after this body.
    g_signal_handlers_disconnect_by_data(m_icon.get(), this);
    gtk_status_icon_set_visible(m_icon.get(), FALSE);
    gtk_widget_destroy(m_menu.get());
}

void StatusIcon::build_menu(const TrayChecks& checks) {
    m_menu.reset(GTK_WIDGET(g_object_ref_sink(gtk_menu_new())));
    for (const TrayEntry& entry : k_tray_entries) {
        const std::string text(entry.text);
        GtkWidget* item = nullptr;
        switch (entry.kind) {
        case TrayEntryKind::Separator:
            item = gtk_separator_menu_item_new();
            break;
        case TrayEntryKind::Item:
            item = gtk_menu_item_new_with_label(text.c_str());
            break;
        case TrayEntryKind::CheckItem: {
            item = gtk_check_menu_item_new_with_label(text.c_str());
            const auto check = checks.find(entry.id);
            // Set before "activate" is connected below: a changed mark emits that signal, and the
            // starting state must not be reported as a user's choice. An id missing from `checks`
            // starts unchecked.
            gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item),
                                           check != checks.end() && check->second);
            break;
        }
        }
        gtk_menu_shell_append(GTK_MENU_SHELL(m_menu.get()), item);
        if (entry.kind != TrayEntryKind::Separator) {
            auto& stored = m_entries.emplace_back(
                std::make_unique<MenuEntry>(MenuEntry{std::string(entry.id), item, this}));
            g_signal_connect(item, "activate", G_CALLBACK(&StatusIcon::on_item_activate),
                             stored.get());
        }
    }
    gtk_widget_show_all(m_menu.get());
}

void StatusIcon::set_tooltip(const std::string& tooltip) {
    gtk_status_icon_set_tooltip_text(m_icon.get(), tooltip.c_str());
}

void StatusIcon::set_checked(std::string_view id, bool checked) {
    for (const auto& entry : m_entries) {
        // A mark that really changes emits "activate" and so comes back through entry_activated;
        // setting the state it already has emits nothing, which ends such a round trip. Unknown
        // ids and plain items are passed over.
        if (entry->id == id && GTK_IS_CHECK_MENU_ITEM(entry->item)) {
            gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(entry->item), checked);
        }
    }
}

void StatusIcon::set_visible(bool visible) {
    gtk_status_icon_set_visible(m_icon.get(), visible);
}

bool StatusIcon::host_present() {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) {
        return false;
    }
    GdkScreen* screen = gdk_display_get_default_screen(display);
    // An XEmbed tray owns one selection per screen, so for screen 0 this asks who owns
    // _NET_SYSTEM_TRAY_S0; no owner means no tray.
    const std::string selection =
        "_NET_SYSTEM_TRAY_S" + std::to_string(gdk_x11_screen_get_screen_number(screen));
    Display* xdisplay = GDK_DISPLAY_XDISPLAY(display);
    const Atom atom = XInternAtom(xdisplay, selection.c_str(), False);
    return XGetSelectionOwner(xdisplay, atom) != None;
}

gboolean StatusIcon::on_button_release(GtkStatusIcon*, GdkEventButton* event, gpointer self) {
    static_cast<StatusIcon*>(self)->m_callbacks.clicked(mouse_button(event->button),
                                                        ButtonState::Up);
    // FALSE lets GTK go on handling the event.
    return FALSE;
}

void StatusIcon::on_popup_menu(GtkStatusIcon*, guint, guint, gpointer self) {
    // With a null trigger event GTK takes the event being handled now.
    gtk_menu_popup_at_pointer(GTK_MENU(static_cast<StatusIcon*>(self)->m_menu.get()), nullptr);
}

void StatusIcon::on_item_activate(GtkMenuItem* item, gpointer data) {
    const auto* entry = static_cast<MenuEntry*>(data);
    // A check item has already flipped its mark when "activate" reaches us.
    const bool checked =
        GTK_IS_CHECK_MENU_ITEM(item) && gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(item));
    entry->owner->m_callbacks.entry_activated(entry->id, checked);
}

} // namespace orvane::gtk

G_GNUC_END_IGNORE_DEPRECATIONS
