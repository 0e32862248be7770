#include "gtk/desktop_notifications.h"

#include "core/lifecycle/app_config.h"
#include "gtk/launcher_badge.h"
#include "gtk/notification_image.h"
#include "gtk/product_icon.h"

#include <memory>
#include <string>

#include <unistd.h>

namespace orvane::gtk {

namespace {

constexpr char k_service_name[] = "org.freedesktop.Notifications";
constexpr char k_service_path[] = "/org/freedesktop/Notifications";
constexpr char k_default_action[] = "default";
// The action key by which a service that takes replies shows a text field.
constexpr char k_reply_action[] = "inline-reply";
// What the service chooses when the program has no opinion on how long one stays.
constexpr gint32 k_service_timeout = -1;

Error no_service() {
    return fail("no notification service is running");
}

// The product icon at the size notification popups show, or the largest there is.
GdkPixbuf* product_notification_icon() {
    const ProductIcons& icons = product_icons();
    for (const auto& icon : icons) {
        if (gdk_pixbuf_get_width(icon.get()) >= 64)
            return icon.get();
    }
    return icons.empty() ? nullptr : icons.back().get();
}

// A refusal the service itself answered (too many notifications open, say) means the same
// service still runs; the bus's own errors mean it went away or never answered.
bool refused_by_running_service(const GError* error) {
    g_autofree char* name = g_dbus_error_get_remote_error(error);
    return name != nullptr && !g_str_has_prefix(name, "org.freedesktop.DBus.Error.");
}

} // namespace

// One Notify call awaiting the service's answer.
struct DesktopNotifications::PendingShow {
    DesktopNotifications* self;
    NotificationShown shown;
    OfferedActions offered;
};

DesktopNotifications::DesktopNotifications(Activated on_activated)
    : m_on_activated(std::move(on_activated)), m_cancellable(g_cancellable_new()) {}

DesktopNotifications::~DesktopNotifications() {
    g_cancellable_cancel(m_cancellable.get());
    for (const guint subscription : m_subscriptions)
        g_dbus_connection_signal_unsubscribe(m_bus.get(), subscription);
    if (notify_is_initted())
        notify_uninit();
}

bool DesktopNotifications::initialised() {
    // Without this check GLib would start a bus of its own for an X11 session that has none.
    if (!session_bus_present())
        return false;
    return notify_is_initted() || notify_init(std::string(k_product_name).c_str());
}

GDBusConnection* DesktopNotifications::bus() {
    if (m_bus)
        return m_bus.get();
    m_bus.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    if (!m_bus)
        return nullptr;
    for (const char* signal : {"ActionInvoked", "NotificationReplied", "NotificationClosed"}) {
        m_subscriptions.push_back(g_dbus_connection_signal_subscribe(
            m_bus.get(), k_service_name, k_service_name, signal, k_service_path, nullptr,
            G_DBUS_SIGNAL_FLAGS_NONE, &DesktopNotifications::on_signal, this, nullptr));
    }
    // Another service taking over may offer other things, and knows none of the open ones.
    m_subscriptions.push_back(g_dbus_connection_signal_subscribe(
        m_bus.get(), "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
        "/org/freedesktop/DBus", k_service_name, G_DBUS_SIGNAL_FLAGS_NONE,
        &DesktopNotifications::on_service_changed, this, nullptr));
    return m_bus.get();
}

std::optional<DesktopNotifications::Capabilities>
DesktopNotifications::service_capabilities(GDBusConnection* bus) {
    g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
        bus, k_service_name, k_service_path, k_service_name, "GetCapabilities", nullptr,
        G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (reply == nullptr)
        return std::nullopt;
    g_autofree const char** capabilities = nullptr;
    g_variant_get(reply, "(^a&s)", &capabilities);
    const auto offers = [&capabilities](const char* name) {
        return g_strv_contains(capabilities, name) != FALSE;
    };
    return Capabilities{offers("body-markup"), offers("actions"),
                        offers("actions") && offers("inline-reply")};
}

NotificationPermission DesktopNotifications::permission() {
    // A round trip to the service: it answers only when it runs or can be started.
    const bool service =
        initialised() && notify_get_server_info(nullptr, nullptr, nullptr, nullptr);
    if (!service)
        m_capabilities.reset();
    return service ? NotificationPermission::granted : NotificationPermission::denied;
}

std::string DesktopNotifications::body_text(const std::string& body) const {
    // Where the service reads markup in the body, a message's own text must not become a link
    // or an image there.
    if (!m_capabilities->reads_markup)
        return body;
    g_autofree char* escaped = g_markup_escape_text(body.c_str(), -1);
    return escaped;
}

GVariant* DesktopNotifications::notify_arguments(const NotificationContent& content,
                                                 OfferedActions& offered) const {
    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE_STRING_ARRAY);
    g_variant_builder_add(&actions, "s", k_default_action);
    g_variant_builder_add(&actions, "s", "Open");
    for (const NotificationAction& action : content.actions) {
        const bool reply = action.kind == NotificationActionKind::reply;
        if (!(reply ? m_capabilities->inline_reply : m_capabilities->actions))
            continue;
        // A page's own id could collide with the keys to which the service gives a meaning.
        const std::string key = reply ? std::string(k_reply_action) : "page-" + action.id;
        if (!offered.emplace(key, action.id).second)
            continue;
        g_variant_builder_add(&actions, "s", key.c_str());
        g_variant_builder_add(&actions, "s", action.title.c_str());
    }
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&hints, "{sv}", "desktop-entry",
                          g_variant_new_string(std::string(k_identifier).c_str()));
    g_variant_builder_add(&hints, "{sv}", "sender-pid",
                          g_variant_new_int64(static_cast<gint64>(getpid())));
    const GObjectPtr<GdkPixbuf> photo = notification_picture(content.icon);
    if (GdkPixbuf* icon = photo ? photo.get() : product_notification_icon())
        g_variant_builder_add(&hints, "{sv}", "image-data", image_data(icon));
    return g_variant_new("(susssasa{sv}i)", std::string(k_product_name).c_str(), 0u, "",
                         content.title.c_str(), body_text(content.body).c_str(), &actions, &hints,
                         k_service_timeout);
}

void DesktopNotifications::show(const NotificationContent& content, NotificationShown shown) {
    GDBusConnection* connection = initialised() ? bus() : nullptr;
    if (connection == nullptr)
        return shown(no_service());
    // Asked once per service, and only then is a notification sent without waiting. The
    // question also finds a service missing before anything is sent to it.
    if (!m_capabilities)
        m_capabilities = service_capabilities(connection);
    if (!m_capabilities)
        return shown(no_service());
    auto pending = std::make_unique<PendingShow>(PendingShow{this, std::move(shown), {}});
    GVariant* arguments = notify_arguments(content, pending->offered);
    g_dbus_connection_call(connection, k_service_name, k_service_path, k_service_name, "Notify",
                           arguments, G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1,
                           m_cancellable.get(), &DesktopNotifications::on_answer,
                           pending.release());
}

void DesktopNotifications::answered(GVariant* reply, const GError* error, PendingShow& pending) {
    if (reply == nullptr) {
        // Only a service that went away is asked again: the next one may offer other things.
        // Asking is a round trip before the next notification.
        if (!refused_by_running_service(error)) {
            m_capabilities.reset();
            m_open.clear();
        }
        return pending.shown(fail(std::string("cannot show the notification: ") + error->message));
    }
    guint32 id = 0;
    g_variant_get(reply, "(u)", &id);
    m_open.insert_or_assign(id, std::move(pending.offered));
    pending.shown(id);
}

void DesktopNotifications::activated(std::uint32_t id, std::string_view key,
                                     std::optional<std::string> reply) {
    const auto open = m_open.find(id);
    if (open == m_open.end())
        return;
    if (key == k_default_action)
        return m_on_activated(id, {});
    const auto offered = open->second.find(key);
    if (offered == open->second.end())
        return;
    m_on_activated(id, {offered->second, std::move(reply)});
}

void DesktopNotifications::close(std::uint32_t id) {
    if (!m_open.contains(id) || !m_bus)
        return;
    // Closing one the service has already dropped fails; either way it is gone.
    g_dbus_connection_call(m_bus.get(), k_service_name, k_service_path, k_service_name,
                           "CloseNotification", g_variant_new("(u)", id), nullptr,
                           G_DBUS_CALL_FLAGS_NONE, -1, m_cancellable.get(), nullptr, nullptr);
}

void DesktopNotifications::on_answer(GObject* bus, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<PendingShow> pending(static_cast<PendingShow*>(data));
    g_autoptr(GError) error = nullptr;
    g_autoptr(GVariant) reply =
        g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error);
    // Cancelled only when torn down: neither the notifications nor the page are there.
    if (g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED))
        return;
    pending->self->answered(reply, error, *pending);
}

void DesktopNotifications::on_service_changed(GDBusConnection*, const char*, const char*,
                                              const char*, const char*, GVariant*, gpointer data) {
    auto* self = static_cast<DesktopNotifications*>(data);
    self->m_capabilities.reset();
    self->m_open.clear();
}

void DesktopNotifications::on_signal(GDBusConnection*, const char*, const char*, const char*,
                                     const char* signal, GVariant* parameters, gpointer data) {
    auto* self = static_cast<DesktopNotifications*>(data);
    guint32 id = 0;
    const char* text = nullptr;
    if (g_str_equal(signal, "ActionInvoked") &&
        g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
        g_variant_get(parameters, "(u&s)", &id, &text);
        // A service that takes replies sends the text by its own signal, not by this one.
        if (!g_str_equal(text, k_reply_action))
            self->activated(id, text, std::nullopt);
    } else if (g_str_equal(signal, "NotificationReplied") &&
               g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
        g_variant_get(parameters, "(u&s)", &id, &text);
        self->activated(id, k_reply_action, std::string(text));
    } else if (g_str_equal(signal, "NotificationClosed") &&
               g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) {
        g_variant_get(parameters, "(uu)", &id, nullptr);
        self->m_open.erase(id);
    }
}

} // namespace orvane::gtk
