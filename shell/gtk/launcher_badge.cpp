/*
 * Publishes an unread count as a D-Bus signal that docks draw on the application's icon. Every
 * update goes through one lazily opened connection, and a failed first attempt switches the object
 * off for good.
 */
#include "gtk/launcher_badge.h"

#include "core/lifecycle/app_config.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace orvane::gtk {

bool session_bus_present() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address)
        return true;
    std::error_code error;
    return std::filesystem::exists(std::filesystem::path(g_get_user_runtime_dir()) / "bus", error);
}

// The outcome of the first call is kept either way, so later updates neither repeat a blocking
// connect nor retry a bus that was missing.
GDBusConnection* LauncherBadge::connection() {
    if (m_connection || m_bus_unavailable)
        return m_connection.get();
    if (!session_bus_present()) {
        m_bus_unavailable = true;
        return nullptr;
    }
    g_autoptr(GError) error = nullptr;
    m_connection.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error));
    m_bus_unavailable = !m_connection;
    return m_connection.get();
}

// An absent count sends 0 with count-visible false, which hides the badge; 5 sends 5 with true,
// and a present 0 still counts as visible.
void LauncherBadge::set_count(std::optional<std::uint32_t> count) {
    GDBusConnection* bus = connection();
    if (bus == nullptr)
        return;
    const std::string app_uri = "application://" + std::string(k_identifier) + ".desktop";
    GVariantBuilder properties;
    g_variant_builder_init(&properties, G_VARIANT_TYPE("a{sv}"));
    g_variant_builder_add(&properties, "{sv}", "count",
                          g_variant_new_int64(static_cast<gint64>(count.value_or(0))));
    g_variant_builder_add(&properties, "{sv}", "count-visible",
                          g_variant_new_boolean(count.has_value()));
    // A signal with no listener is not an error; a lost bus only loses the badge.
    g_dbus_connection_emit_signal(bus, nullptr, "/solutions/orvane/chat",
                                  "com.canonical.Unity.LauncherEntry", "Update",
                                  g_variant_new("(sa{sv})", app_uri.c_str(), &properties), nullptr);
}

} // namespace orvane::gtk
