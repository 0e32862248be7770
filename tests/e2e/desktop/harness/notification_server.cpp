// A freedesktop notification service for the end-to-end tests, on the session bus of a private
// desktop. It offers the capabilities named on its command line, prints each Notify call as one
// JSON line on standard output, and acts as the person would on a test's call:
//   org.orvane.TestNotifications.Invoke(u id, s action)  emits ActionInvoked
//   org.orvane.TestNotifications.Reply(u id, s text)     emits NotificationReplied
// Prints "ready" once it owns the service's name.

#include <gio/gio.h>
#include <glib-unix.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

namespace {

constexpr char k_service_name[] = "org.freedesktop.Notifications";
constexpr char k_service_path[] = "/org/freedesktop/Notifications";

// GDBus checks incoming calls against this XML before on_call runs and rejects unknown methods or
// wrong argument types itself. That is why on_call unpacks without checks, so its format strings
// must change together with these signatures.
constexpr char k_introspection[] = R"(<node>
  <interface name='org.freedesktop.Notifications'>
    <method name='GetCapabilities'><arg type='as' direction='out'/></method>
    <method name='GetServerInformation'>
      <arg type='s' direction='out'/><arg type='s' direction='out'/>
      <arg type='s' direction='out'/><arg type='s' direction='out'/>
    </method>
    <method name='Notify'>
      <arg type='s' direction='in'/><arg type='u' direction='in'/><arg type='s' direction='in'/>
      <arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='as' direction='in'/>
      <arg type='a{sv}' direction='in'/><arg type='i' direction='in'/>
      <arg type='u' direction='out'/>
    </method>
    <method name='CloseNotification'><arg type='u' direction='in'/></method>
    <signal name='ActionInvoked'><arg type='u'/><arg type='s'/></signal>
    <signal name='NotificationReplied'><arg type='u'/><arg type='s'/></signal>
    <signal name='NotificationClosed'><arg type='u'/><arg type='u'/></signal>
  </interface>
  <interface name='org.orvane.TestNotifications'>
    <method name='Invoke'><arg type='u' direction='in'/><arg type='s' direction='in'/></method>
    <method name='Reply'><arg type='u' direction='in'/><arg type='s' direction='in'/></method>
  </interface>
</node>)";

std::vector<std::string> capabilities;
// Incremented before use, so the first notification gets id 1. Each Notify takes a new id, even
// when the caller asks to replace an earlier one.
guint32 last_id = 0;

nlohmann::json notify_record(guint32 id, GVariant* parameters) {
    const char* app = nullptr;
    const char* summary = nullptr;
    const char* body = nullptr;
    g_autoptr(GVariantIter) actions = nullptr;
    g_autoptr(GVariant) hints = nullptr;
    // The & formats borrow strings from parameters, and the JSON record copies them. The null
    // pointers skip the replaced id, the icon and the timeout.
    g_variant_get(parameters, "(&su&s&s&sas@a{sv}i)", &app, nullptr, nullptr, &summary, &body,
                  &actions, &hints, nullptr);
    nlohmann::json record{{"id", id}, {"app", app}, {"summary", summary}, {"body", body}};
    // Starting from an explicit array makes an empty list print as [] rather than null.
    record["actions"] = nlohmann::json::array();
    const char* action = nullptr;
    // The list stays flat, as it arrived: "default", "Open" gives two entries, not a pair.
    while (g_variant_iter_next(actions, "&s", &action))
        record["actions"].push_back(action);
    record["hints"] = nlohmann::json::array();
    GVariantIter hint_iter;
    g_variant_iter_init(&hint_iter, hints);
    const char* name = nullptr;
    GVariant* value = nullptr;
    // Each step hands over a new reference to value but only borrows name, so the loop body must
    // reach the unref at its end; an early continue or return would leak.
    while (g_variant_iter_next(&hint_iter, "{&sv}", &name, &value)) {
        record["hints"].push_back(name);
        // Hint values can have any type, so the type is tested before unpacking. An image-data
        // hint of another shape is still listed by name but adds no image. A 64 by 32 picture
        // gives "image":[64,32].
        if (g_str_equal(name, "image-data") &&
            g_variant_is_of_type(value, G_VARIANT_TYPE("(iiibiiay)"))) {
            gint32 width = 0;
            gint32 height = 0;
            g_variant_get(value, "(iiibii@ay)", &width, &height, nullptr, nullptr, nullptr, nullptr,
                          nullptr);
            record["image"] = {width, height};
        }
        g_variant_unref(value);
    }
    return record;
}

// With no destination the signal goes to every subscriber. Takes over a floating parameters value,
// and the flush blocks until the message has been written out.
void emit(GDBusConnection* bus, const char* signal, GVariant* parameters) {
    g_dbus_connection_emit_signal(bus, nullptr, k_service_path, k_service_name, signal, parameters,
                                  nullptr);
    g_dbus_connection_flush_sync(bus, nullptr, nullptr);
}

// Serves both interfaces, telling calls apart by method name alone, so names must stay distinct
// across them. Every path answers the invocation exactly once, because returning a value gives up
// ownership of it.
void on_call(GDBusConnection* bus, const char*, const char*, const char*, const char* method,
             GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
    if (g_str_equal(method, "GetCapabilities")) {
        GVariantBuilder names;
        g_variant_builder_init(&names, G_VARIANT_TYPE_STRING_ARRAY);
        for (const std::string& name : capabilities)
            g_variant_builder_add(&names, "s", name.c_str());
        return g_dbus_method_invocation_return_value(invocation, g_variant_new("(as)", &names));
    }
    if (g_str_equal(method, "GetServerInformation")) {
        return g_dbus_method_invocation_return_value(
            invocation, g_variant_new("(ssss)", "test notifications", "orvane", "1", "1.2"));
    }
    if (g_str_equal(method, "Notify")) {
        const guint32 id = ++last_id;
        // std::endl flushes, so a test reading through a pipe can see the line without waiting for
        // a buffer to fill. It is written before the caller gets its id.
        std::cout << notify_record(id, parameters).dump() << std::endl;
        return g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
    }
    if (g_str_equal(method, "CloseNotification")) {
        guint32 id = 0;
        // The id is copied out first, since parameters belongs to the invocation that the reply
        // consumes. Ids aren't checked against those handed out: closing 4 emits (4, 3) whether or
        // not 4 was ever issued.
        g_variant_get(parameters, "(u)", &id);
        g_dbus_method_invocation_return_value(invocation, nullptr);
        return emit(bus, "NotificationClosed", g_variant_new("(uu)", id, 3u));
    }
    // Only Invoke and Reply get here, and both take (us). text still points into parameters, so
    // the signal must be built before the reply releases the invocation. This order also means the
    // signal is flushed before the test's call returns.
    guint32 id = 0;
    const char* text = nullptr;
    g_variant_get(parameters, "(u&s)", &id, &text);
    emit(bus, g_str_equal(method, "Invoke") ? "ActionInvoked" : "NotificationReplied",
         g_variant_new("(us)", id, text));
    g_dbus_method_invocation_return_value(invocation, nullptr);
}

// GDBus calls this once connected but before requesting the name, so both interfaces are in place
// by the time clients can find the service under it.
void on_bus(GDBusConnection* bus, const char*, gpointer) {
    g_autoptr(GDBusNodeInfo) node = g_dbus_node_info_new_for_xml(k_introspection, nullptr);
    static const GDBusInterfaceVTable vtable{on_call, nullptr, nullptr, {}};
    for (GDBusInterfaceInfo** interface = node->interfaces; *interface != nullptr; ++interface) {
        g_dbus_connection_register_object(bus, k_service_path, *interface, &vtable, nullptr,
                                          nullptr, nullptr);
    }
}

void on_name(GDBusConnection*, const char*, gpointer) {
    std::cout << "ready" << std::endl;
}

// Also runs when the bus can't be reached or another process already holds the name; in those
// cases the loop ends without "ready" being printed.
void on_name_lost(GDBusConnection*, const char*, gpointer loop) {
    std::cerr << "lost the service's name" << std::endl;
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
}

// GLib dispatches this from the main loop rather than inside the signal handler, so ordinary calls
// such as quitting the loop are allowed here.
gboolean on_terminate(gpointer loop) {
    g_main_loop_quit(static_cast<GMainLoop*>(loop));
    return G_SOURCE_REMOVE;
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        capabilities.emplace_back(argv[i]);
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    // This only starts the request; the callbacks run from the loop below, after capabilities has
    // been filled.
    const guint owner =
        g_bus_own_name(G_BUS_TYPE_SESSION, k_service_name, G_BUS_NAME_OWNER_FLAGS_NONE, on_bus,
                       on_name, on_name_lost, loop, nullptr);
    g_unix_signal_add(SIGTERM, on_terminate, loop);
    g_main_loop_run(loop);
    g_bus_unown_name(owner);
    g_main_loop_unref(loop);
    return 0;
}
