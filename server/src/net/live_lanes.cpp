#include "net/live_lanes.h"

#include <algorithm>

namespace orvane::server {

LiveLanes::LiveLanes(boost::asio::io_context& io, std::size_t count) {
    for (std::size_t i = 0; i < std::max<std::size_t>(count, 1); ++i)
        m_lanes.push_back(boost::asio::make_strand(io));
}

const LiveLanes::Lane& LiveLanes::next() {
    return m_lanes[m_next++ % m_lanes.size()];
}

} // namespace orvane::server
