#pragma once

#include "core/tray/tray_menu.h"
#include "core/windows/panel_size_store.h"
#include "core/windows/panel_state.h"
#include "core/windows/pass_through.h"
#include "core/windows/window_manager.h"
#include "gtk/gtk_platform.h"
#include "gtk/tray.h"

#include <memory>

namespace orvane {

// The bubble and the panel for one run: the panel state with its stored sizes, the window
// manager, the tray and the pointer pass-through loop. Lives on the main thread, created
// before the loop runs and destroyed before the platform.
class DesktopPanel {
  public:
    explicit DesktopPanel(gtk::GtkPlatform& platform);
    ~DesktopPanel();

    DesktopPanel(const DesktopPanel&) = delete;
    DesktopPanel& operator=(const DesktopPanel&) = delete;

    WindowManager& window_manager() { return m_window_manager; }
    TrayActions& tray_actions() { return m_tray_actions; }

    // The set-up's tray and pass-through steps; a tray that cannot be built fails it.
    Result<void> start();

    // The bubble or the panel was shown or changed size: their hit regions follow at once.
    void floating_window_changed();

  private:
    gtk::GtkPlatform& m_platform;
    PanelSizeStore m_size_store;
    PanelState m_state;
    WindowManager m_window_manager;
    TrayActions m_tray_actions;
    std::unique_ptr<gtk::Tray> m_tray;
    std::unique_ptr<PassThroughLoop> m_pass_through;
};

} // namespace orvane
