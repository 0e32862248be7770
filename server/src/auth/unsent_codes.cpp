/*
 * Keeps codes in memory under the pair of address and requester, and answers tries at them without
 * ever accepting one. Both methods hold the one mutex throughout.
 */
#include "auth/unsent_codes.h"

namespace orvane::server {

void UnsentCodes::issue(std::string_view email, std::string_view requester, TimePoint expires_at,
                        TimePoint now) {
    std::scoped_lock lock(m_mutex);
    // Expired ones go whenever another arrives, so the map holds only live codes.
    std::erase_if(m_entries, [&](const auto& entry) { return entry.second.expires_at <= now; });
    m_entries[{std::string(email), std::string(requester)}] = Entry{expires_at, 0};
}

CodeCheck UnsentCodes::attempt(std::string_view email, std::string_view requester, TimePoint now,
                               int allowed) {
    std::scoped_lock lock(m_mutex);
    const auto found = m_entries.find(std::pair{std::string(email), std::string(requester)});
    if (found == m_entries.end())
        return CodeCheck::Missing;
    Entry& entry = found->second;
    // The try is counted before it is judged: with 3 allowed, tries 1 to 3 are Wrong and the 4th
    // is UsedUp, even if the code has expired by then.
    ++entry.attempts;
    CodeCheck check = CodeCheck::Wrong;
    if (entry.attempts > allowed)
        check = CodeCheck::UsedUp;
    else if (now >= entry.expires_at)
        check = CodeCheck::Expired;
    if (check != CodeCheck::Wrong)
        m_entries.erase(found);
    return check;
}

} // namespace orvane::server
