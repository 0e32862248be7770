/*
 * Tracks whether the screen saver service says it is active and calls back on each change.
 * Construction starts a chain of asynchronous steps: get the bus, subscribe to the signal, ask for
 * the current state. The callbacks hold a bare pointer to the object, so the destructor has to cut
 * them off.
 */
#include "gtk/screen_lock_watch.h"

#include "gtk/launcher_badge.h"

namespace orvane::gtk {

namespace {

constexpr char k_service_name[] = "org.freedesktop.ScreenSaver";
constexpr char k_service_path[] = "/org/freedesktop/ScreenSaver";

bool cancelled(const GError* error) {
    return g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED);
}

} // namespace

ScreenLockWatch::ScreenLockWatch(std::function<void()> changed) : m_changed(std::move(changed)) {
    if (session_bus_present())
        g_bus_get(G_BUS_TYPE_SESSION, m_cancellable.get(), &ScreenLockWatch::on_bus, this);
}

// Cancelling makes pending calls finish with an error, and their callbacks then return before
// touching the object. The subscription does not follow the cancellable and must be removed by its
// id.
ScreenLockWatch::~ScreenLockWatch() {
    g_cancellable_cancel(m_cancellable.get());
    if (m_subscription != 0)
        g_dbus_connection_signal_unsubscribe(m_bus.get(), m_subscription);
}

void ScreenLockWatch::on_bus(GObject*, GAsyncResult* result, gpointer data) {
    g_autoptr(GError) error = nullptr;
    GDBusConnection* bus = g_bus_get_finish(result, &error);
    // Cancelled only when torn down; a bus that cannot be reached leaves nothing to follow.
    if (bus == nullptr)
        return;
    // Must stay below the null check: after a cancel the object may already be gone.
    auto* self = static_cast<ScreenLockWatch*>(data);
    self->m_bus.reset(bus);
    // Desktops send the signal on more than one object path; the sender is the service.
    self->m_subscription = g_dbus_connection_signal_subscribe(
        bus, k_service_name, k_service_name, "ActiveChanged", nullptr, nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE, &ScreenLockWatch::on_signal, self, nullptr);
    // Asked after subscribing, so a change in between is not lost. The flag keeps the question
    // from starting a service that is not running.
    g_dbus_connection_call(bus, k_service_name, k_service_path, k_service_name, "GetActive",
                           nullptr, G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NO_AUTO_START, -1,
                           self->m_cancellable.get(), &ScreenLockWatch::on_first_answer, self);
}

void ScreenLockWatch::on_first_answer(GObject* bus, GAsyncResult* result, gpointer data) {
    g_autoptr(GError) error = nullptr;
    g_autoptr(GVariant) reply =
        g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &error);
    // No service: nothing is locked that we could know of.
    if (reply == nullptr || cancelled(error))
        return;
    gboolean active = FALSE;
    g_variant_get(reply, "(b)", &active);
    static_cast<ScreenLockWatch*>(data)->follow(active != FALSE);
}

void ScreenLockWatch::on_signal(GDBusConnection*, const char*, const char*, const char*,
                                const char*, GVariant* parameters, gpointer data) {
    // g_variant_get needs a matching type, and signal arguments come as the sender made them.
    if (!g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)")))
        return;
    gboolean active = FALSE;
    g_variant_get(parameters, "(b)", &active);
    static_cast<ScreenLockWatch*>(data)->follow(active != FALSE);
}

// The state starts as false, so a first answer of false stays silent while true is reported. It is
// stored before the callback runs, so active() already gives the new value there.
void ScreenLockWatch::follow(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    m_changed();
}

} // namespace orvane::gtk
