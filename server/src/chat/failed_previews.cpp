/*
 * Keeps a set of names behind one mutex, held for each lookup and insert; adding a name twice
 * changes nothing.
 */
#include "chat/failed_previews.h"

namespace orvane::server::chat {

bool FailedPreviews::contains(std::string_view stored_name) const {
    std::scoped_lock lock(m_mutex);
    return m_names.contains(stored_name);
}

void FailedPreviews::add(std::string stored_name) {
    std::scoped_lock lock(m_mutex);
    m_names.insert(std::move(stored_name));
}

} // namespace orvane::server::chat
