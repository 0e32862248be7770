#pragma once

#include "core/windows/window_manager.h"
#include "platform/platform.h"

#include <array>
#include <functional>
#include <string_view>

namespace orvane {

enum class TrayEntryKind { Item, Separator, CheckItem };

struct TrayEntry {
    std::string_view id;
    TrayEntryKind kind;
    std::string_view text;
};

// The tray icon's identifier, its first tooltip and its menu, in order.
inline constexpr std::string_view k_tray_id = "main";
inline constexpr std::string_view k_tray_start_tooltip = "Orvane Chat";
inline constexpr std::array<TrayEntry, 6> k_tray_entries{{
    {"open", TrayEntryKind::Item, "Open Chat"},
    {"", TrayEntryKind::Separator, ""},
    {"bubble", TrayEntryKind::CheckItem, "Show Chat Bubble"},
    {"autostart", TrayEntryKind::CheckItem, "Launch at Login"},
    {"", TrayEntryKind::Separator, ""},
    {"quit", TrayEntryKind::Item, "Quit Orvane Chat"},
}};

// The menu's state for a page that offers its entries where no tray shows them.
struct TrayMenuView {
    bool tray_shown = false;
    bool bubble = true;
    bool autostart = false;
};

// Told of each check item a page changed, so the tray's own marks follow.
using TrayCheckListener = std::function<void(std::string_view id, bool checked)>;

enum class MouseButton { Left, Middle, Right };
enum class ButtonState { Down, Up };

// What the tray's entries and clicks do, free of any tray toolkit. Runs on the main thread;
// failures become error lines because a tray handler has no caller to return them to.
class TrayActions {
  public:
    TrayActions(Platform& platform, WindowManager& window_manager);

    // The check mark an entry starts with: "Show Chat Bubble" on, "Launch at Login" when the
    // registration exists (off when that cannot be told).
    bool checked_at_start(std::string_view id) const;

    // An activated menu entry; `checked` is a check item's state after the click flipped it.
    void activate(std::string_view id, bool checked);

    // A left button released toggles the panel; every other click does nothing.
    void click(MouseButton button, ButtonState state);

    // The tray says whether a tray host shows the icon now.
    void set_tray_shown(bool shown);
    void set_check_listener(TrayCheckListener listener);
    TrayMenuView view() const;
    // An entry chosen in a page: the same action as from the tray, with its failure returned
    // to the page, and the tray's check mark following.
    Result<void> activate_from_page(std::string_view id, bool checked);

  private:
    Result<void> run(std::string_view id, bool checked);

    Platform& m_platform;
    WindowManager& m_window_manager;
    bool m_tray_shown = false;
    TrayCheckListener m_check_listener;
};

} // namespace orvane
