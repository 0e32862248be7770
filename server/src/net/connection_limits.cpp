#include "net/connection_limits.h"

namespace orvane::server {

ConnectionLimits::Slot::Slot(std::shared_ptr<Counts> counts, boost::asio::ip::address address)
    : m_counts(std::move(counts)), m_address(std::move(address)) {}

ConnectionLimits::Slot::~Slot() {
    // A slot moved from holds nothing.
    if (!m_counts)
        return;
    std::scoped_lock lock(m_counts->mutex);
    --m_counts->open;
    const auto found = m_counts->by_address.find(m_address);
    if (--found->second == 0)
        m_counts->by_address.erase(found);
}

ConnectionLimits::ConnectionLimits(std::size_t per_address, std::size_t total)
    : m_counts(std::make_shared<Counts>(per_address, total)) {}

std::optional<ConnectionLimits::Slot>
ConnectionLimits::admit(const boost::asio::ip::address& address) {
    std::scoped_lock lock(m_counts->mutex);
    const auto found = m_counts->by_address.find(address);
    const std::size_t from_address = found == m_counts->by_address.end() ? 0 : found->second;
    if (m_counts->open >= m_counts->total || from_address >= m_counts->per_address)
        return std::nullopt;
    ++m_counts->by_address[address];
    ++m_counts->open;
    return Slot(m_counts, address);
}

} // namespace orvane::server
