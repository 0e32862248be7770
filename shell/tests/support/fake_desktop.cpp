/*
 * Answers the ActivitySource questions from the `windows` vector that a test fills in; the
 * per-window readings go through find, and the two text readings also log the id in texts_read.
 */
#include "support/fake_desktop.h"

namespace orvane::testing {

std::vector<DesktopWindowId> FakeDesktop::windows_front_first() {
    std::vector<DesktopWindowId> ids;
    for (const FakeDesktopWindow& window : windows)
        ids.push_back(window.id);
    return ids;
}

// The first entry with the id wins. The result points into `windows`, so it must not be kept
// across a change to that vector.
const FakeDesktopWindow* FakeDesktop::find(DesktopWindowId window) const {
    for (const FakeDesktopWindow& candidate : windows)
        if (candidate.id == window)
            return &candidate;
    return nullptr;
}

std::optional<std::int64_t> FakeDesktop::owner(DesktopWindowId window) {
    const FakeDesktopWindow* found = find(window);
    return found ? found->owner : std::nullopt;
}

bool FakeDesktop::is_own(DesktopWindowId window) {
    const FakeDesktopWindow* found = find(window);
    return found != nullptr && found->own;
}

std::optional<PhysicalSize> FakeDesktop::logical_size(DesktopWindowId window) {
    const FakeDesktopWindow* found = find(window);
    return found ? found->size : std::nullopt;
}

std::optional<std::string> FakeDesktop::title(DesktopWindowId window) {
    // Logged before the lookup, so a read of an unknown id, or of a window without a title, leaves
    // a trace too.
    texts_read.push_back(window);
    const FakeDesktopWindow* found = find(window);
    return found ? found->title : std::nullopt;
}

std::optional<std::string> FakeDesktop::app_name(DesktopWindowId window) {
    texts_read.push_back(window);
    const FakeDesktopWindow* found = find(window);
    return found ? found->app : std::nullopt;
}

} // namespace orvane::testing
