#include "gtk/desktop_notifications.h"

#include "core/lifecycle/app_config.h"
#include "gtk/launcher_badge.h"
#include "gtk/product_icon.h"

#include <memory>
#include <string>

#include <unistd.h>

namespace orvane::gtk {

namespace {

constexpr char k_service_name[] = "org.freedesktop.Notifications";
constexpr char k_service_path[] = "/org/freedesktop/Notifications";
constexpr char k_default_action[] = "default";
// What the service chooses when the program has no opinion on how long one stays.
constexpr gint32 k_service_timeout = -1;

Error no_service() {
    return fail("no notification service is running");
}

// Where the service reads markup in the body, a message's own text must not become a link
// or an image there. Nothing when no service answers.
std::optional<bool> service_reads_markup(GDBusConnection* bus) {
    g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
        bus, k_service_name, k_service_path, k_service_name, "GetCapabilities", nullptr,
        G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (reply == nullptr)
        return std::nullopt;
    g_autofree const char** capabilities = nullptr;
    g_variant_get(reply, "(^a&s)", &capabilities);
    return g_strv_contains(capabilities, "body-markup");
}

// The product icon at the size notification popups show, or the largest there is.
GdkPixbuf* notification_icon() {
    const ProductIcons& icons = product_icons();
    for (const auto& icon : icons) {
        if (gdk_pixbuf_get_width(icon.get()) >= 64)
            return icon.get();
    }
    return icons.empty() ? nullptr : icons.back().get();
}

// The icon as the service's image-data hint: the pixels travel, so no icon file is needed.
GVariant* image_data(GdkPixbuf* icon) {
    const int width = gdk_pixbuf_get_width(icon);
    const int height = gdk_pixbuf_get_height(icon);
    const int rowstride = gdk_pixbuf_get_rowstride(icon);
    const int channels = gdk_pixbuf_get_n_channels(icon);
    const int bits = gdk_pixbuf_get_bits_per_sample(icon);
    const gsize length = static_cast<gsize>(height - 1) * rowstride +
                         static_cast<gsize>(width) * ((channels * bits + 7) / 8);
    // The product icons live as long as the program; the variant borrows their pixels.
    GVariant* pixels = g_variant_new_from_data(
        G_VARIANT_TYPE_BYTESTRING, gdk_pixbuf_read_pixels(icon), length, TRUE, nullptr, nullptr);
    return g_variant_new("(iiibii@ay)", width, height, rowstride, gdk_pixbuf_get_has_alpha(icon),
                         bits, channels, pixels);
}

// The arguments of the service's Notify call.
GVariant* notify_arguments(const NotificationContent& content, const std::string& body) {
    GVariantBuilder actions;
    g_variant_builder_init(&actions, G_VARIANT_TYPE_STRING_ARRAY);
    g_variant_builder_add(&actions, "s", k_default_action);
    g_variant_builder_add(&actions, "s", "Open");
    GVariantBuilder hints;
    g_variant_builder_init(&hints, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&hints, "{sv}", "desktop-entry",
                          g_variant_new_string(std::string(k_identifier).c_str()));
    g_variant_builder_add(&hints, "{sv}", "sender-pid",
                          g_variant_new_int64(static_cast<gint64>(getpid())));
    if (GdkPixbuf* icon = notification_icon())
        g_variant_builder_add(&hints, "{sv}", "image-data", image_data(icon));
    return g_variant_new("(susssasa{sv}i)", std::string(k_product_name).c_str(), 0u, "",
                         content.title.c_str(), body.c_str(), &actions, &hints, k_service_timeout);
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
};

DesktopNotifications::DesktopNotifications(std::function<void(std::uint32_t id)> on_click)
    : m_on_click(std::move(on_click)), m_cancellable(g_cancellable_new()) {}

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
    for (const char* signal : {"ActionInvoked", "NotificationClosed"}) {
        m_subscriptions.push_back(g_dbus_connection_signal_subscribe(
            m_bus.get(), k_service_name, k_service_name, signal, k_service_path, nullptr,
            G_DBUS_SIGNAL_FLAGS_NONE, &DesktopNotifications::on_signal, this, nullptr));
    }
    return m_bus.get();
}

NotificationPermission DesktopNotifications::permission() {
    // A round trip to the service: it answers only when it runs or can be started.
    const bool service =
        initialised() && notify_get_server_info(nullptr, nullptr, nullptr, nullptr);
    if (!service)
        m_reads_markup.reset();
    return service ? NotificationPermission::granted : NotificationPermission::denied;
}

std::string DesktopNotifications::body_text(const std::string& body) const {
    if (!*m_reads_markup)
        return body;
    g_autofree char* escaped = g_markup_escape_text(body.c_str(), -1);
    return escaped;
}

void DesktopNotifications::show(const NotificationContent& content, NotificationShown shown) {
    GDBusConnection* connection = initialised() ? bus() : nullptr;
    if (connection == nullptr)
        return shown(no_service());
    // Asked once per service, and only then is a notification sent without waiting. The
    // question also finds a service missing before anything is sent to it.
    if (!m_reads_markup)
        m_reads_markup = service_reads_markup(connection);
    if (!m_reads_markup)
        return shown(no_service());
    g_dbus_connection_call(connection, k_service_name, k_service_path, k_service_name, "Notify",
                           notify_arguments(content, body_text(content.body)),
                           G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, m_cancellable.get(),
                           &DesktopNotifications::on_answer,
                           new PendingShow{this, std::move(shown)});
}

void DesktopNotifications::answered(GVariant* reply, const GError* error,
                                    const NotificationShown& shown) {
    if (reply == nullptr) {
        // Only a service that went away is asked again: the next one may read markup
        // differently. Asking is a round trip before the next notification.
        if (!refused_by_running_service(error)) {
            m_reads_markup.reset();
            m_open.clear();
        }
        return shown(fail(std::string("cannot show the notification: ") + error->message));
    }
    guint32 id = 0;
    g_variant_get(reply, "(u)", &id);
    m_open.insert(id);
    shown(id);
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
    pending->self->answered(reply, error, pending->shown);
}

void DesktopNotifications::on_signal(GDBusConnection*, const char*, const char*, const char*,
                                     const char* signal, GVariant* parameters, gpointer data) {
    auto* self = static_cast<DesktopNotifications*>(data);
    guint32 id = 0;
    if (g_str_equal(signal, "ActionInvoked") &&
        g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)"))) {
        const char* action = nullptr;
        g_variant_get(parameters, "(u&s)", &id, &action);
        if (self->m_open.contains(id) && g_str_equal(action, k_default_action))
            self->m_on_click(id);
    } else if (g_str_equal(signal, "NotificationClosed") &&
               g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)"))) {
        g_variant_get(parameters, "(uu)", &id, nullptr);
        self->m_open.erase(id);
    }
}

} // namespace orvane::gtk
