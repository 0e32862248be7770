/*
 * Keeps one tray presence through two front ends: a StatusNotifierItem while its watcher is on the
 * bus, and a status icon otherwise. The bus name watch switches between them. Tooltip and check
 * marks are kept here and copied to whichever front ends exist, so one created later starts with
 * current values. User input from either goes through the same callbacks to the actions object.
 */
#include "gtk/tray.h"

#include "core/base/error_line.h"
#include "gtk/launcher_badge.h"
#include "gtk/product_icon.h"

namespace orvane::gtk {

namespace {

constexpr const char* k_watcher_name = "org.kde.StatusNotifierWatcher";

} // namespace

// Only check items get a place in m_checks, seeded from the actions. The listener captures this,
// so the destructor has to remove it.
Tray::Tray(TrayActions& actions) : m_actions(actions), m_tooltip(k_tray_start_tooltip) {
    for (const TrayEntry& entry : k_tray_entries) {
        if (entry.kind == TrayEntryKind::CheckItem) {
            m_checks.emplace(entry.id, actions.checked_at_start(entry.id));
        }
    }
    actions.set_check_listener(
        [this](std::string_view id, bool checked) { set_checked(id, checked); });
}

Result<std::unique_ptr<Tray>> Tray::create(TrayActions& actions) {
    std::unique_ptr<Tray> tray(new Tray(actions));
    // Checked first because use_status_icon takes the front of this list without looking.
    if (product_icons().empty()) {
        return fail("the tray icon could not be drawn");
    }
    GObjectPtr<GDBusConnection> bus;
    if (session_bus_present()) {
        bus.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
    }
    if (!bus) {
        tray->use_status_icon();
        return tray;
    }
    // The item has to exist before the watch starts, as watcher_appeared uses it without a check.
    auto item =
        StatusNotifierItem::create(bus.get(), tray->m_tooltip, tray->m_checks, tray->callbacks());
    if (!item) {
        return item.error();
    }
    tray->m_item = std::move(*item);
    // The first answer (appeared or vanished) comes from the main loop.
    tray->m_watch_id = g_bus_watch_name_on_connection(
        bus.get(), k_watcher_name, G_BUS_NAME_WATCHER_FLAGS_NONE, &Tray::on_watcher_appeared,
        &Tray::on_watcher_vanished, tray.get(), nullptr);
    return tray;
}

// Takes back the listener, the shown state and the name watch, which would otherwise reach or
// describe a destroyed tray. The actions object must therefore outlive it.
Tray::~Tray() {
    m_actions.set_check_listener(nullptr);
    m_actions.set_tray_shown(false);
    if (m_watch_id != 0) {
        g_bus_unwatch_name(m_watch_id);
    }
}

TrayCallbacks Tray::callbacks() {
    return {
        [this](std::string_view id, bool checked) { entry_activated(id, checked); },
        [this](MouseButton button, ButtonState state) { m_actions.click(button, state); },
    };
}

void Tray::set_tooltip(const std::string& text) {
    m_tooltip = text;
    if (m_item) {
        m_item->set_tooltip(text);
    }
    if (m_status_icon) {
        m_status_icon->set_tooltip(text);
    }
}

void Tray::entry_activated(std::string_view id, bool checked) {
    // Keep the other front end's mark in step before the handler runs.
    set_checked(id, checked);
    m_actions.activate(id, checked);
}

// An id without a check mark, such as a plain command, is ignored.
void Tray::set_checked(std::string_view id, bool checked) {
    if (const auto check = m_checks.find(id); check != m_checks.end()) {
        check->second = checked;
        if (m_item) {
            m_item->set_checked(id, checked);
        }
        if (m_status_icon) {
            m_status_icon->set_checked(id, checked);
        }
    }
}

// Runs again whenever the watcher returns, for instance after a panel restart, so the item
// registers anew. The status icon is hidden, not destroyed, and can come back at once.
void Tray::watcher_appeared() {
    m_item->register_with_watcher();
    m_actions.set_tray_shown(true);
    if (m_status_icon) {
        m_status_icon->set_visible(false);
    }
}

void Tray::watcher_vanished() {
    use_status_icon();
}

void Tray::use_status_icon() {
    // Reports the icon as shown only if a host is present. The message is printed once per tray,
    // although this runs on every loss of the watcher.
    m_actions.set_tray_shown(StatusIcon::host_present());
    if (!StatusIcon::host_present() && !m_reported_no_host) {
        m_reported_no_host = true;
        write_error_line("no system tray found; the tray icon is not shown");
    }
    // Created even without a host: an XEmbed tray started later picks it up.
    if (!m_status_icon) {
        m_status_icon = std::make_unique<StatusIcon>(product_icons().front().get(), m_tooltip,
                                                     m_checks, callbacks());
    }
    m_status_icon->set_visible(true);
}

void Tray::on_watcher_appeared(GDBusConnection*, const gchar*, const gchar*, gpointer self) {
    static_cast<Tray*>(self)->watcher_appeared();
}

void Tray::on_watcher_vanished(GDBusConnection*, const gchar*, gpointer self) {
    static_cast<Tray*>(self)->watcher_vanished();
}

} // namespace orvane::gtk
