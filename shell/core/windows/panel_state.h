#pragma once

#include <atomic>
#include <mutex>

namespace orvane {

// A panel size in logical pixels.
struct LogicalSize {
    double width = 0;
    double height = 0;
    bool operator==(const LogicalSize&) const = default;
};

// The two remembered panel sizes, one per mode.
struct PanelSizes {
    LogicalSize compact{424.0, 700.0};
    LogicalSize expanded{984.0, 760.0};
    bool operator==(const PanelSizes&) const = default;
};

enum class PanelMode { Compact, Expanded };

// The shell's one record of the bubble and the panel, shared by the commands, the tray and
// the window events. The sizes sit behind a mutex; the flags are single atomics so readers
// on other threads never wait for the lock.
class PanelState {
  public:
    explicit PanelState(PanelSizes sizes);

    PanelSizes sizes() const;
    // The size of the current mode.
    LogicalSize current_size() const;
    // Stores the size of the current mode and returns a copy of both pairs as they now are.
    PanelSizes set_current_size(LogicalSize size);

    PanelMode mode() const;
    bool expanded() const;
    void set_expanded(bool expanded);

    bool bubble_enabled() const;
    void set_bubble_enabled(bool enabled);

  private:
    mutable std::mutex m_sizes_mutex;
    PanelSizes m_sizes;
    std::atomic<bool> m_expanded{false};
    std::atomic<bool> m_bubble_enabled{true};
};

} // namespace orvane
