#pragma once

#include "storage/session_store.h"

#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace orvane::server {

// The codes of addresses nobody has: never mailed, never written to the database, and kept
// here only for their lifetime, so that trying one reads exactly like trying a real
// address's code (wrong, then used up or expired) and tells nothing about who exists.
class UnsentCodes {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    // Replaces any earlier one of the address and requester, with its attempts reset.
    void issue(std::string_view email, std::string_view requester, TimePoint expires_at,
               TimePoint now);

    // The same verdicts as SessionStore::use_code, never Accepted.
    CodeCheck attempt(std::string_view email, std::string_view requester, TimePoint now,
                      int allowed);

  private:
    struct Entry {
        TimePoint expires_at;
        int attempts = 0;
    };

    std::mutex m_mutex;
    std::map<std::pair<std::string, std::string>, Entry, std::less<>> m_entries;
};

} // namespace orvane::server
