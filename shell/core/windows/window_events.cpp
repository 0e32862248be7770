/*
 * Routes window events by label and kind to a hide, a panel hook or the floating-window callback.
 * Shown and resized events leave early because their callback returns no result; the other handled
 * events share one outcome, which is reported at the end.
 */
#include "core/windows/window_events.h"

#include "core/base/error_line.h"
#include "core/windows/window_catalogue.h"

namespace orvane {

namespace {

Result<void> hide_window(Platform& platform, std::string_view label) {
    Window* window = platform.window(label);
    if (window == nullptr)
        return fail(window_not_found(label));
    return window->hide();
}

// An unset hook counts as success, so a caller may leave either one empty.
Result<void> run_hook(const std::function<Result<void>()>& hook) {
    return hook ? hook() : Result<void>{};
}

} // namespace

WindowEventHandler make_window_event_handler(Platform& platform, PanelEventHooks panel,
                                             std::function<void()> floating_changed) {
    // The platform is captured by reference and must outlive the handler, while the hooks are
    // moved into it.
    return [&platform, panel = std::move(panel), floating_changed = std::move(floating_changed)](
               std::string_view label, WindowEvent event) {
        if (event == WindowEvent::shown_or_resized) {
            if ((label == k_bubble_label || label == k_panel_label) && floating_changed)
                floating_changed();
            return;
        }
        // Starts as success, so an unmatched event writes no error line.
        Result<void> outcome;
        if (label == k_bubble_label && event == WindowEvent::close_requested)
            outcome = hide_window(platform, label);
        else if (label == k_panel_label && event == WindowEvent::close_requested)
            outcome = run_hook(panel.close_request);
        else if (label == k_panel_label && event == WindowEvent::moved)
            outcome = run_hook(panel.moved);
        if (!outcome)
            write_error_line(outcome.error().message);
    };
}

} // namespace orvane
