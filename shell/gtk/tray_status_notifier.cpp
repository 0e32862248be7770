/*
 * Publishes the tray icon as a StatusNotifierItem object on D-Bus, with its menu served by
 * libdbusmenu on a second path. create() builds the menu, exports the object and asks for a bus
 * name; the watcher is told of the item once that name is owned and register_with_watcher() has
 * been called, in whichever order the two happen. After that the host pulls: it reads properties
 * through on_get_property and sends clicks to on_method_call, while menu choices arrive in
 * on_item_activated, and the last two pass them on to TrayCallbacks. The callbacks carry a raw
 * `this`, which is why the destructor undoes each registration.
 */
#include "gtk/tray_status_notifier.h"

#include "gtk/product_icon.h"

#include <libdbusmenu-glib/client.h>
#include <libdbusmenu-glib/menuitem.h>
#include <unistd.h>

namespace orvane::gtk {

namespace {

// The registration sends only a bus name, so hosts look for the object at this conventional path.
constexpr const char* k_item_path = "/StatusNotifierItem";
// The menu server and the Menu property both use this path; a host finds the menu only while they
// agree.
constexpr const char* k_menu_path = "/MenuBar";
constexpr const char* k_item_interface = "org.kde.StatusNotifierItem";
// Serves as both the bus name and the interface name in the registration call.
constexpr const char* k_watcher_name = "org.kde.StatusNotifierWatcher";
constexpr const char* k_watcher_path = "/StatusNotifierWatcher";
constexpr const char* k_item_title = "Orvane Chat";
constexpr const char* k_item_id = "solutions.orvane.chat";

// GDBus checks traffic against this description: a method or property not declared here is refused
// before it reaches the handlers. A new one therefore needs an entry here as well as a branch
// below, and the variant returned for a property must have exactly the type declared for it.
constexpr const char* k_item_introspection = R"xml(
<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="OverlayIconName" type="s" access="read"/>
    <property name="AttentionIconName" type="s" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewTitle"/>
    <signal name="NewIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewStatus"><arg name="status" type="s"/></signal>
  </interface>
</node>)xml";

struct NodeInfoUnref {
    void operator()(GDBusNodeInfo* info) const { g_dbus_node_info_unref(info); }
};

// unique_ptr skips its deleter for a null pointer, so a call that set no error never reaches
// g_error_free, which does not accept null.
struct ErrorFree {
    void operator()(GError* error) const { g_error_free(error); }
};

} // namespace

// Only stores its arguments; the steps that touch the bus are left to create(), which can report
// failure. With process id 4242 the name becomes org.kde.StatusNotifierItem-4242-1. The suffix is
// fixed, so two items in one process would ask for the same name.
StatusNotifierItem::StatusNotifierItem(GDBusConnection* connection, std::string tooltip,
                                       TrayCallbacks callbacks)
    : m_connection(ref_object(connection)), m_tooltip(std::move(tooltip)),
      m_callbacks(std::move(callbacks)),
      m_bus_name("org.kde.StatusNotifierItem-" + std::to_string(::getpid()) + "-1") {}

Result<std::unique_ptr<StatusNotifierItem>> StatusNotifierItem::create(GDBusConnection* connection,
                                                                       std::string tooltip,
                                                                       const TrayChecks& checks,
                                                                       TrayCallbacks callbacks) {
    std::unique_ptr<StatusNotifierItem> item(
        new StatusNotifierItem(connection, std::move(tooltip), std::move(callbacks)));
    // The menu comes before the export, because a host may follow the Menu property as soon as the
    // object is visible. If the export fails, the item is destroyed on return and its destructor
    // skips whatever was not registered.
    item->build_menu(checks);
    if (auto exported = item->export_item(); !exported) {
        return exported.error();
    }
    return item;
}

StatusNotifierItem::~StatusNotifierItem() {
    for (const MenuEntry& entry : m_entries) {
        // The menu items are reference counted and may be held elsewhere too, so dropping our
        // references would not by itself stop them from calling into a destroyed object.
        g_signal_handlers_disconnect_by_data(entry.item.get(), this);
    }
    // Both ids stay 0 until their step in export_item() has succeeded, so a half-built item undoes
    // only what it did.
    if (m_name_owner_id != 0) {
        g_bus_unown_name(m_name_owner_id);
    }
    if (m_registration_id != 0) {
        g_dbus_connection_unregister_object(m_connection.get(), m_registration_id);
    }
}

Result<void> StatusNotifierItem::export_item() {
    GError* raw_error = nullptr;
    std::unique_ptr<GDBusNodeInfo, NodeInfoUnref> node(
        g_dbus_node_info_new_for_xml(k_item_introspection, &raw_error));
    std::unique_ptr<GError, ErrorFree> error(raw_error);
    if (!node) {
        return fail(std::string("tray item description: ") + error->message);
    }
    // The null entry is the property setter; all properties are declared read-only.
    static const GDBusInterfaceVTable vtable{
        &StatusNotifierItem::on_method_call, &StatusNotifierItem::on_get_property, nullptr, {}};
    // raw_error is still null here, as GLib requires, because a parse error has already returned
    // above. GDBus takes its own reference to the interface description, so `node` may be freed at
    // the end of this function. An id of 0 means failure, with the error set.
    m_registration_id = g_dbus_connection_register_object(
        m_connection.get(), k_item_path, node->interfaces[0], &vtable, this, nullptr, &raw_error);
    error.reset(raw_error);
    if (m_registration_id == 0) {
        return fail(std::string("tray item: ") + error->message);
    }
    // The name is requested after the object is registered, so whoever sees the name also finds
    // the object. Ownership is settled later from the main loop: success here means the request
    // was made, and on_name_acquired tells when the name is ours.
    m_name_owner_id = g_bus_own_name_on_connection(
        m_connection.get(), m_bus_name.c_str(), G_BUS_NAME_OWNER_FLAGS_NONE,
        &StatusNotifierItem::on_name_acquired, nullptr, this, nullptr);
    return {};
}

void StatusNotifierItem::build_menu(const TrayChecks& checks) {
    // Id 0 is the root in the dbusmenu protocol, which is why the entries start at 1. Separators
    // use up an id too.
    m_menu_root.reset(dbusmenu_menuitem_new_with_id(0));
    // Fixed ids, 1 to 6 in menu order, so a host or a test can address each entry.
    int next_id = 1;
    for (const TrayEntry& entry : k_tray_entries) {
        GObjectPtr<DbusmenuMenuitem> item(dbusmenu_menuitem_new_with_id(next_id++));
        if (entry.kind == TrayEntryKind::Separator) {
            dbusmenu_menuitem_property_set(item.get(), DBUSMENU_MENUITEM_PROP_TYPE,
                                           DBUSMENU_CLIENT_TYPES_SEPARATOR);
        } else {
            const std::string label(entry.text);
            dbusmenu_menuitem_property_set(item.get(), DBUSMENU_MENUITEM_PROP_LABEL, label.c_str());
        }
        if (entry.kind == TrayEntryKind::CheckItem) {
            const auto check = checks.find(entry.id);
            dbusmenu_menuitem_property_set(item.get(), DBUSMENU_MENUITEM_PROP_TOGGLE_TYPE,
                                           DBUSMENU_MENUITEM_TOGGLE_CHECK);
            // The state is written even when it is off, and an id missing from `checks` counts as
            // off.
            dbusmenu_menuitem_property_set_int(item.get(), DBUSMENU_MENUITEM_PROP_TOGGLE_STATE,
                                               check != checks.end() && check->second
                                                   ? DBUSMENU_MENUITEM_TOGGLE_STATE_CHECKED
                                                   : DBUSMENU_MENUITEM_TOGGLE_STATE_UNCHECKED);
        }
        g_signal_connect(item.get(), DBUSMENU_MENUITEM_SIGNAL_ITEM_ACTIVATED,
                         G_CALLBACK(&StatusNotifierItem::on_item_activated), this);
        dbusmenu_menuitem_child_append(m_menu_root.get(), item.get());
        // Separators are stored as well, since the destructor must disconnect the handler from
        // every item. The root keeps its own reference, so moving ours away leaves the menu
        // intact.
        m_entries.push_back({std::string(entry.id), std::move(item)});
    }
    m_menu_server.reset(dbusmenu_server_new(k_menu_path));
    // The root is handed over with its children already attached, so the first layout the server
    // offers is the full menu.
    dbusmenu_server_set_root(m_menu_server.get(), m_menu_root.get());
}

// May be called before the bus name is owned; the announcement then waits for on_name_acquired.
// Calling it again, as for a restarted watcher, announces the item again.
void StatusNotifierItem::register_with_watcher() {
    m_watcher_present = true;
    send_registration();
}

void StatusNotifierItem::send_registration() {
    // Announcing earlier would give the watcher a name that nobody owns yet.
    if (!m_watcher_present || !m_name_acquired) {
        return;
    }
    // No callback is given, so the reply is not waited for and an error in it is not looked at; -1
    // selects the default timeout.
    g_dbus_connection_call(m_connection.get(), k_watcher_name, k_watcher_path, k_watcher_name,
                           "RegisterStatusNotifierItem", g_variant_new("(s)", m_bus_name.c_str()),
                           nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr, nullptr);
}

void StatusNotifierItem::set_tooltip(std::string tooltip) {
    // Stored before the signal goes out: NewToolTip carries no text, it only makes the host read
    // the ToolTip property again, which is answered from m_tooltip.
    m_tooltip = std::move(tooltip);
    g_dbus_connection_emit_signal(m_connection.get(), nullptr, k_item_path, k_item_interface,
                                  "NewToolTip", nullptr, nullptr);
}

// Changing the property makes the menu server tell the host but does not count as an activation,
// so entry_activated is not called from here.
void StatusNotifierItem::set_checked(std::string_view id, bool checked) {
    for (const MenuEntry& entry : m_entries) {
        if (entry.id == id) {
            dbusmenu_menuitem_property_set_int(entry.item.get(),
                                               DBUSMENU_MENUITEM_PROP_TOGGLE_STATE,
                                               checked ? DBUSMENU_MENUITEM_TOGGLE_STATE_CHECKED
                                                       : DBUSMENU_MENUITEM_TOGGLE_STATE_UNCHECKED);
        }
    }
}

void StatusNotifierItem::on_method_call(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                                        const gchar* method, GVariant*,
                                        GDBusMethodInvocation* invocation, gpointer self) {
    auto* item = static_cast<StatusNotifierItem*>(self);
    // Activate is the host's primary click, delivered once the button is released.
    if (g_strcmp0(method, "Activate") == 0) {
        item->m_callbacks.clicked(MouseButton::Left, ButtonState::Up);
    } else if (g_strcmp0(method, "SecondaryActivate") == 0) {
        item->m_callbacks.clicked(MouseButton::Middle, ButtonState::Up);
    }
    // Every call needs exactly one reply, including ContextMenu and Scroll, which have no other
    // effect here. Null stands for an empty result, matching methods declared without output
    // arguments. The reply goes out after the click handler has returned, so a slow handler keeps
    // the host waiting.
    g_dbus_method_invocation_return_value(invocation, nullptr);
}

GVariant* StatusNotifierItem::on_get_property(GDBusConnection*, const gchar*, const gchar*,
                                              const gchar*, const gchar* property, GError**,
                                              gpointer self) {
    auto* item = static_cast<StatusNotifierItem*>(self);
    const std::string_view name(property);
    if (name == "Category") {
        return g_variant_new_string("ApplicationStatus");
    }
    if (name == "Id") {
        return g_variant_new_string(k_item_id);
    }
    if (name == "Title") {
        return g_variant_new_string(k_item_title);
    }
    if (name == "Status") {
        return g_variant_new_string("Active");
    }
    if (name == "WindowId") {
        return g_variant_new_int32(0);
    }
    if (name == "IconPixmap") {
        return icon_pixmaps(product_icons());
    }
    if (name == "ToolTip") {
        // The four fields are icon name, icon pixmaps, title and description; our text goes in as
        // the title. The empty array needs its element type spelled out, since GVariant cannot
        // infer it from no elements.
        return g_variant_new("(s@a(iiay)ss)", "",
                             g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0),
                             item->m_tooltip.c_str(), "");
    }
    if (name == "ItemIsMenu") {
        // FALSE asks the host to send Activate on a primary click rather than open the menu.
        return g_variant_new_boolean(FALSE);
    }
    if (name == "Menu") {
        return g_variant_new_object_path(k_menu_path);
    }
    // IconName, OverlayIconName, AttentionIconName: the pixmap is the icon.
    return g_variant_new_string("");
}

void StatusNotifierItem::on_name_acquired(GDBusConnection*, const gchar*, gpointer self) {
    auto* item = static_cast<StatusNotifierItem*>(self);
    // The flag is set first because send_registration() tests it.
    item->m_name_acquired = true;
    item->send_registration();
}

void StatusNotifierItem::on_item_activated(DbusmenuMenuitem* activated, guint, gpointer self) {
    auto* item = static_cast<StatusNotifierItem*>(self);
    for (const MenuEntry& entry : item->m_entries) {
        if (entry.item.get() != activated) {
            continue;
        }
        bool checked = false;
        // Only check items carry a toggle type; other entries report false. A marked item gives
        // checked = false here, is redrawn unmarked, and the handler then gets false.
        if (dbusmenu_menuitem_property_exist(activated, DBUSMENU_MENUITEM_PROP_TOGGLE_TYPE)) {
            // dbusmenu leaves the mark alone; flip it before the handler reads it.
            checked = dbusmenu_menuitem_property_get_int(activated,
                                                         DBUSMENU_MENUITEM_PROP_TOGGLE_STATE) !=
                      DBUSMENU_MENUITEM_TOGGLE_STATE_CHECKED;
            item->set_checked(entry.id, checked);
        }
        item->m_callbacks.entry_activated(entry.id, checked);
        return;
    }
}

} // namespace orvane::gtk
