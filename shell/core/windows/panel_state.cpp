/*
 * Holds the panel's sizes and flags for use from several threads. The mode is not stored but
 * derived from the expanded flag, and it picks which of the two sizes is read or written.
 */
#include "core/windows/panel_state.h"

namespace orvane {

PanelState::PanelState(PanelSizes sizes) : m_sizes(sizes) {}

PanelSizes PanelState::sizes() const {
    std::lock_guard lock(m_sizes_mutex);
    return m_sizes;
}

LogicalSize PanelState::current_size() const {
    // Read the flag first so the lock is held only for the copy.
    const PanelMode current = mode();
    std::lock_guard lock(m_sizes_mutex);
    return current == PanelMode::Expanded ? m_sizes.expanded : m_sizes.compact;
}

PanelSizes PanelState::set_current_size(LogicalSize size) {
    // The mode read here decides which size is written, even if another thread switches it before
    // the lock is taken.
    const PanelMode current = mode();
    std::lock_guard lock(m_sizes_mutex);
    (current == PanelMode::Expanded ? m_sizes.expanded : m_sizes.compact) = size;
    // Copied under the same lock as the write, so no other write falls between.
    return m_sizes;
}

PanelMode PanelState::mode() const {
    return expanded() ? PanelMode::Expanded : PanelMode::Compact;
}

bool PanelState::expanded() const {
    return m_expanded.load();
}

void PanelState::set_expanded(bool expanded) {
    m_expanded.store(expanded);
}

bool PanelState::bubble_enabled() const {
    return m_bubble_enabled.load();
}

void PanelState::set_bubble_enabled(bool enabled) {
    m_bubble_enabled.store(enabled);
}

} // namespace orvane
