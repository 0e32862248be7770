#pragma once

#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace orvane::server::chat {

// Stored files whose preview could not be made. A conversion that fails (or is stopped for
// taking too long) is not run again for the same file while the service runs, so asking
// again costs nothing.
class FailedPreviews {
  public:
    bool contains(std::string_view stored_name) const;
    void add(std::string stored_name);

  private:
    mutable std::mutex m_mutex;
    std::set<std::string, std::less<>> m_names;
};

} // namespace orvane::server::chat
