#pragma once

#include "core/tray/tray_menu.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace orvane::gtk {

// How a tray front end (StatusNotifierItem or GtkStatusIcon) reports back to the tray.
struct TrayCallbacks {
    // A menu entry was activated; a check item's state is already flipped.
    std::function<void(std::string_view id, bool checked)> entry_activated;
    std::function<void(MouseButton button, ButtonState state)> clicked;
};

// The check marks by entry id, shared by the front ends so both show the same state.
using TrayChecks = std::map<std::string, bool, std::less<>>;

} // namespace orvane::gtk
