#include "gtk/desktop_notifications.h"

#include "core/app_config.h"
#include "gtk/launcher_badge.h"
#include "gtk/product_icon.h"

#include <string>

namespace orvane::gtk {

namespace {

constexpr char id_key[] = "orvane-notification-id";
constexpr char default_action[] = "default";

Error no_service() {
    return fail("no notification service is running");
}

// Where the service reads markup in the body, a message's own text must not become a link
// or an image there.
bool service_reads_markup() {
    GList* capabilities = notify_get_server_caps();
    const bool markup =
        g_list_find_custom(capabilities, "body-markup", [](gconstpointer a, gconstpointer b) {
            return g_strcmp0(static_cast<const char*>(a), static_cast<const char*>(b));
        }) != nullptr;
    g_list_free_full(capabilities, g_free);
    return markup;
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

// A refusal the service itself answered (too many notifications open, say) means the same
// service still runs; the bus's own errors mean it went away or never answered.
bool refused_by_running_service(const GError* error) {
    g_autofree char* name = g_dbus_error_get_remote_error(error);
    return name != nullptr && !g_str_has_prefix(name, "org.freedesktop.DBus.Error.");
}

} // namespace

DesktopNotifications::DesktopNotifications(std::function<void()> on_click)
    : m_on_click(std::move(on_click)) {}

DesktopNotifications::~DesktopNotifications() {
    for (auto& [id, notification] : m_shown)
        g_signal_handlers_disconnect_by_data(notification.get(), this);
    m_shown.clear();
    if (notify_is_initted())
        notify_uninit();
}

bool DesktopNotifications::initialised() {
    // Without this check GLib would start a bus of its own for an X11 session that has none.
    if (!session_bus_present())
        return false;
    return notify_is_initted() || notify_init(std::string(kProductName).c_str());
}

NotificationPermission DesktopNotifications::permission() {
    // A round trip to the service: it answers only when it runs or can be started.
    const bool service =
        initialised() && notify_get_server_info(nullptr, nullptr, nullptr, nullptr);
    if (!service)
        m_reads_markup.reset();
    return service ? NotificationPermission::granted : NotificationPermission::denied;
}

std::string DesktopNotifications::body_text(const std::string& body) {
    // Asked once per service: a notification is shown without waiting for that question.
    if (!m_reads_markup)
        m_reads_markup = service_reads_markup();
    if (!*m_reads_markup)
        return body;
    g_autofree char* escaped = g_markup_escape_text(body.c_str(), -1);
    return escaped;
}

Result<std::uint32_t> DesktopNotifications::show(const NotificationContent& content) {
    if (!initialised())
        return no_service();
    GObjectPtr<NotifyNotification> notification(
        notify_notification_new(content.title.c_str(), body_text(content.body).c_str(), nullptr));
    notify_notification_set_app_name(notification.get(), std::string(kProductName).c_str());
    notify_notification_set_hint_string(notification.get(), "desktop-entry",
                                        std::string(kIdentifier).c_str());
    if (GdkPixbuf* icon = notification_icon())
        notify_notification_set_image_from_pixbuf(notification.get(), icon);
    notify_notification_add_action(notification.get(), default_action, "Open",
                                   &DesktopNotifications::on_default_action, this, nullptr);

    const std::uint32_t id = m_next_id++;
    g_object_set_data(G_OBJECT(notification.get()), id_key, GUINT_TO_POINTER(id));
    g_signal_connect(notification.get(), "closed", G_CALLBACK(&DesktopNotifications::on_closed),
                     this);
    g_autoptr(GError) error = nullptr;
    if (!notify_notification_show(notification.get(), &error)) {
        g_signal_handlers_disconnect_by_data(notification.get(), this);
        // Only a service that went away is asked again: the next one may read markup
        // differently. Asking is a round trip on the main thread before every notification.
        if (!refused_by_running_service(error))
            m_reads_markup.reset();
        return fail(std::string("cannot show the notification: ") + error->message);
    }
    m_shown.emplace(id, std::move(notification));
    return id;
}

void DesktopNotifications::close(std::uint32_t id) {
    const auto shown = m_shown.find(id);
    if (shown == m_shown.end())
        return;
    // Closing one the service has already dropped fails; either way it is gone.
    notify_notification_close(shown->second.get(), nullptr);
}

void DesktopNotifications::forget(std::uint32_t id) {
    const auto shown = m_shown.find(id);
    if (shown == m_shown.end())
        return;
    g_signal_handlers_disconnect_by_data(shown->second.get(), this);
    // Released after the signal that reported the close has finished with it.
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer object) -> gboolean {
            g_object_unref(object);
            return G_SOURCE_REMOVE;
        },
        shown->second.release(), nullptr);
    m_shown.erase(shown);
}

void DesktopNotifications::on_default_action(NotifyNotification*, char*, gpointer self) {
    static_cast<DesktopNotifications*>(self)->m_on_click();
}

void DesktopNotifications::on_closed(NotifyNotification* notification, gpointer self) {
    static_cast<DesktopNotifications*>(self)->forget(
        GPOINTER_TO_UINT(g_object_get_data(G_OBJECT(notification), id_key)));
}

} // namespace orvane::gtk
