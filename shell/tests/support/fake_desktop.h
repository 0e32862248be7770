#pragma once

// An in-memory window system for the activity sampler: windows listed front first, each with
// what the window system would report, and a log of which windows' texts were read.

#include "platform/activity_source.h"

#include <map>
#include <string>
#include <vector>

namespace orvane::testing {

struct FakeDesktopWindow {
    DesktopWindowId id = 0;
    std::optional<std::int64_t> owner;
    std::optional<PhysicalSize> size;
    std::optional<std::string> title;
    std::optional<std::string> app;
    bool own = false;
};

class FakeDesktop final : public ActivitySource {
  public:
    std::optional<std::uint64_t> idle_milliseconds() override { return idle; }
    bool screen_saver_active() override { return screen_saver; }
    std::optional<DesktopWindowId> active_window() override { return active; }
    std::vector<DesktopWindowId> windows_front_first() override;
    std::optional<std::int64_t> owner(DesktopWindowId window) override;
    bool is_own(DesktopWindowId window) override;
    std::optional<PhysicalSize> logical_size(DesktopWindowId window) override;
    std::optional<std::string> title(DesktopWindowId window) override;
    std::optional<std::string> app_name(DesktopWindowId window) override;

    std::optional<std::uint64_t> idle;
    bool screen_saver = false;
    std::optional<DesktopWindowId> active;
    // Front first.
    std::vector<FakeDesktopWindow> windows;
    // The windows whose title or application name was read, in order.
    std::vector<DesktopWindowId> texts_read;

  private:
    const FakeDesktopWindow* find(DesktopWindowId window) const;
};

} // namespace orvane::testing
